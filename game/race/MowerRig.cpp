#include "game/race/MowerRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/sound/SoundManager.h"
#include "game/looks/BoxCollider.h"
#include "game/looks/MowerModel.h"
#include "game/looks/RadialBlur.h"
#include "game/looks/SpeedLines.h"
#include "game/mower/LawnMower.h"
#include "game/services/Utility.h"

namespace game {

// Returns the rig already on the mower, or adds one, so repeated calls for a mower work on the
// same rig.
MowerRig* MowerRig::Of(LawnMower& mower) {
  MowerRig* rig = mower.gameObject()->GetComponent<MowerRig>();
  return rig ? rig : mower.gameObject()->AddComponent<MowerRig>();
}

LawnMower* MowerRig::Mower() const {
  return gameObject()->GetComponent<LawnMower>();
}

// The name isn't used. Without a `LawnMower` on this object, the body goes directly under the
// rig's own object.
void MowerRig::CreateModel(const std::string&) {
  if (mowerModel) return;
  LawnMower* mower = Mower();
  engine::GameObject* bodyNode = mower ? mower->bodyTransform.get() : gameObject();
  engine::GameObject* body = engine::Resources::Instantiate(BODY_ASSET, bodyNode);
  // `mowerModel` stays empty here, so a later call tries again, and until then decoration and
  // attachment calls do nothing.
  if (body == nullptr) return;
  body->transform().setLocalPosition(glm::vec3(0.0f));
  mowerModel = body->GetComponent<MowerModel>();
  // The footprint of the field test is the body's box, in the mower's own axes.
  if (mower != nullptr && mowerModel)
    if (const BoxCollider* box = mowerModel->boxCollider.get()) mower->colliderSize = box->size;
}

// Like `Attach`, this is dropped silently while there is no model; nothing is kept to apply later.
void MowerRig::AddDecoration(const std::string& name) {
  if (MowerModel* model = mowerModel.get()) model->AddDecoration(name);
}

void MowerRig::Attach(int masterAttachmentId) {
  if (MowerModel* model = mowerModel.get()) model->Attach(masterAttachmentId);
}

void MowerRig::SetupCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  fixedCamera = camera;
  camera->transform().SetParent(&transform(), false);
  Utility::SetRaceCamera(camera);
  RadialBlur* blur = camera->gameObject()->GetComponent<RadialBlur>();
  if (blur == nullptr) blur = camera->gameObject()->AddComponent<RadialBlur>();
  radialBlur = blur;
  blur->Set(gameObject(), BLUR_OFFSET);
  blur->SetTension(0.0f);
  lastTension_ = 0.0f;
  cameraRest_ = camera->transform().localPosition();
  cameraRestRotation_ = camera->transform().localRotation();
  SpeedLines* lines = camera->gameObject()->GetComponent<SpeedLines>();
  if (lines == nullptr) lines = camera->gameObject()->AddComponent<SpeedLines>();
  lines->SetStrength(0.0f);
  speedLines = lines;
  feel_.Reset();
  // The engine runs for as long as the camera rides on this mower.
  if (auto* sound = SoundManager::Instance(); sound != nullptr && engineChannel_ < 0) {
    engineChannel_ = sound->SE().Play(SE::Engine, feel_.engineVolume(), true);
    if (engine::AudioSource* source = sound->SE().Source(engineChannel_))
      source->setPitch(feel_.enginePitch());
  }
}

void MowerRig::StopEngine() {
  if (engineChannel_ < 0) return;
  if (auto* sound = SoundManager::Instance()) sound->SE().Stop(engineChannel_);
  engineChannel_ = -1;
}

// Lets go of the camera only if it still hangs on this mower; one that has been moved to another
// parent stays there. Passing true keeps its place in the world. Calling this twice does no harm.
void MowerRig::DetachCamera() {
  if (engine::Camera* camera = fixedCamera.get()) {
    if (camera->transform().parent() == &transform()) camera->transform().SetParent(nullptr, true);
  }
  if (RadialBlur* blur = radialBlur.get()) blur->SetTension(0.0f);
  if (SpeedLines* lines = speedLines.get()) lines->SetStrength(0.0f);
  StopEngine();
  // With this empty, `LateUpdate` returns early, so the view is no longer changed from here.
  fixedCamera.reset();
}

void MowerRig::LateUpdate() {
  // The motion model only writes the strength; the blur is switched on and off from here.
  LawnMower* mower = Mower();
  RadialBlur* blur = radialBlur.get();
  if (mower == nullptr || blur == nullptr || !fixedCamera) return;
  if (mower->radialBlurStrength != lastTension_) {
    lastTension_ = mower->radialBlurStrength;
    blur->SetTension(lastTension_);
  }
  engine::Camera* camera = fixedCamera.get();
  const float lock = mower->tuningData.GetSteeringAngleMax();
  feel_.Step(engine::Time::deltaTime(), mower->speed, mower->tuningData.GetSpeedMax(),
             mower->tuningData.GetBoostSpeedMax(), mower->touchObstacle,
             lock > 0.0f ? mower->steeringAngle / lock : 0.0f);
  camera->fieldOfView = feel_.fieldOfView();
  if (feel_.hitStarted())
    if (auto* sound = SoundManager::Instance()) sound->SE().Play(SE::Thud, 0.9f, false);
  if (camera->transform().parent() == &transform()) {
    camera->transform().setLocalPosition(cameraRest_ + feel_.shakeOffset());
    camera->transform().setLocalRotation(
        cameraRestRotation_ * glm::angleAxis(glm::radians(feel_.lean()), glm::vec3(0.0f, 0.0f, 1.0f)));
  }
  if (SpeedLines* lines = speedLines.get()) lines->SetStrength(feel_.boostAmount());
  if (engineChannel_ >= 0)
    if (auto* sound = SoundManager::Instance())
      if (engine::AudioSource* source = sound->SE().Source(engineChannel_)) {
        source->setPitch(feel_.enginePitch());
        // Under the pause dialog the game clock stands still and the engine falls silent with it.
        const float running = engine::Time::timeScale() > 0.0f ? 1.0f : 0.0f;
        source->setVolume(feel_.engineVolume() * sound->SE().volumeScale * running);
      }
}

void MowerRig::OnDestroy() {
  DetachCamera();
}

}  // namespace game

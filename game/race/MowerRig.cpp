#include "game/race/MowerRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/mower/LawnMower.h"
#include "game/looks/BoxCollider.h"
#include "game/looks/MowerModel.h"
#include "game/looks/RadialBlur.h"
#include "game/services/Utility.h"

namespace game {

MowerRig* MowerRig::Of(LawnMower& mower) {
  MowerRig* rig = mower.gameObject()->GetComponent<MowerRig>();
  return rig ? rig : mower.gameObject()->AddComponent<MowerRig>();
}

LawnMower* MowerRig::Mower() const {
  return gameObject()->GetComponent<LawnMower>();
}

void MowerRig::CreateModel(const std::string&) {
  if (mowerModel) return;
  LawnMower* mower = Mower();
  engine::GameObject* bodyNode = mower ? mower->bodyTransform.get() : gameObject();
  engine::GameObject* body = engine::Resources::Instantiate(BODY_ASSET, bodyNode);
  if (body == nullptr) return;
  body->transform().setLocalPosition(glm::vec3(0.0f));
  mowerModel = body->GetComponent<MowerModel>();
  // The footprint of the field test is the body's box, in the mower's own axes.
  if (mower != nullptr && mowerModel)
    if (const BoxCollider* box = mowerModel->boxCollider.get()) mower->colliderSize = box->size;
}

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
}

void MowerRig::DetachCamera() {
  if (engine::Camera* camera = fixedCamera.get()) {
    if (camera->transform().parent() == &transform()) camera->transform().SetParent(nullptr, true);
  }
  if (RadialBlur* blur = radialBlur.get()) blur->SetTension(0.0f);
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
}

void MowerRig::OnDestroy() {
  DetachCamera();
}

}  // namespace game

#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/SpeedFeel.h"

namespace engine {
class Camera;
}

namespace game {

class LawnMower;
class MowerModel;
class RadialBlur;
class SpeedLines;

// The looks of the player's mower, kept apart from its motion: the body model under the mower's body
// node, its attachment, the race camera hung on the mower with the boost blur on it, and the feel of
// speed: the view widening with speed and boost, speed lines in a boost, a shake on a fence hit and the
// engine loop following the speed.
class MowerRig : public engine::Component {
 public:
  static constexpr const char* BODY_ASSET = "Machines/Bodys/BodyType_1";
  // The blur centres this far ahead of the mower.
  static constexpr float BLUR_OFFSET = 3.0f;

  engine::Ref<MowerModel> mowerModel;
  engine::Ref<engine::Camera> fixedCamera;
  engine::Ref<RadialBlur> radialBlur;
  engine::Ref<SpeedLines> speedLines;

  // Every mower gets the same body; a second call keeps the first model.
  void CreateModel(const std::string& modelTypeName);
  void AddDecoration(const std::string& decorationModelName);
  void Attach(int masterAttachmentId);
  // Hangs the scene's main camera on the mower in the race placement, with the blur aimed ahead of it.
  void SetupCamera();
  // The race is over: the camera stays where it is while the mower glides on.
  void DetachCamera();

  static MowerRig* Of(LawnMower& mower);

  const SpeedFeel& speedFeel() const { return feel_; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  LawnMower* Mower() const;
  void StopEngine();

  float lastTension_ = -1.0f;
  SpeedFeel feel_;
  glm::vec3 cameraRest_{0.0f};
  glm::quat cameraRestRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  int engineChannel_ = -1;
};

}  // namespace game

#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mower/ParticleEmitter.h"

namespace engine {
class GameObject;
class Material;
class Text;
}  // namespace engine

namespace game {

class MowerModel;

// The ghost: a translucent mower that retraces a recorded run, shows its owner's name over it and its
// dust and boost flame from the recorded status bits. It never touches the field.
class ReplayMower : public engine::Component {
 public:
  static constexpr glm::vec4 BROWN{0.64705884f, 0.49411765f, 0.16470589f, 1.0f};
  static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr const char* BODY_ASSET = "Machines/Bodys/BodyType_1";
  static constexpr const char* MATERIAL_ASSET = "Machines/ReplayBody";

  // The plates are screen labels that follow the ghost; the text objects live under the UI root.
  engine::Ref<engine::GameObject> nameText;
  engine::Ref<engine::GameObject> body;
  engine::Ref<engine::GameObject> messagePlate;
  engine::Ref<engine::GameObject> messageText;
  engine::Ref<MowerModel> mowerModel;
  bool isShowMessage = false;
  std::shared_ptr<ParticleEmitter> dustEffect0;
  std::shared_ptr<ParticleEmitter> dustEffect1;
  std::shared_ptr<ParticleEmitter> boostEffect;
  glm::vec4 dustColor = WHITE;

  void CreateModel(const std::string& modelTypeName);
  void AddDecoration(const std::string& decorationModelName);
  void Attach(int masterAttachmentId);
  void Setup(bool showMessage) { isShowMessage = showMessage; }
  void SetName(const std::string& name);
  void ShowMessage(const std::string& message);
  void HideMessage();
  void PlayEffect(int status);
  // Fades the ghost while it sits on the player's mower (at the start it stands on top of it), so the
  // player sees their own; from CLEAR_DISTANCE on it is drawn as usual. `distance` is on the ground plane.
  void FadeNear(float distance);
  static constexpr float NEAR_DISTANCE = 1.0f;
  static constexpr float CLEAR_DISTANCE = 4.0f;
  static constexpr float NEAR_OPACITY = 0.15f;
  // How much of the ghost's usual opacity it is drawn with now (NEAR_OPACITY … 1).
  float opacity() const { return opacity_; }
  // The ghost's own copy of the ghost material, so fading it touches no other mower.
  const std::shared_ptr<engine::Material>& GhostMaterial();

  const std::string& name() const { return name_; }
  const std::string& message() const { return message_; }
  bool nameShown() const { return nameShown_; }
  bool messageShown() const { return messageShown_; }
  glm::vec3 messagePlateScale() const { return plateScale_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlayDust();
  void EnsureLabels();
  void PlaceLabels();

  std::string name_;
  std::string message_;
  bool nameShown_ = false;
  bool messageShown_ = false;
  glm::vec3 plateScale_{1.0f};
  std::shared_ptr<engine::Material> material_;
  float baseAlpha_ = 1.0f;
  float opacity_ = 1.0f;
  engine::Ref<engine::GameObject> labelRoot_;
  engine::Text* nameLabel_ = nullptr;
  engine::Text* messageLabel_ = nullptr;
};

}  // namespace game

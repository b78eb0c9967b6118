#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class BoxCollider;
class Vibrate;

// The root of a mower body: where its shaking part, its box and its attachment point are.
class MowerModel : public engine::Component {
 public:
  engine::Ref<Vibrate> vibrate;
  engine::Ref<engine::GameObject> Head;
  engine::Ref<engine::GameObject> attachmentRoot;
  engine::Ref<BoxCollider> boxCollider;
  engine::Ref<engine::GameObject> decoration;
  engine::Ref<engine::GameObject> attachment;

  // Size of the world-axis-aligned box around the body's box; it grows when the mower turns off the axes.
  glm::vec3 GetBoundsSize() const;
  void EnableVibrate(bool isEnable);
  // Only takes the current decoration off: bodies carry no decorations of their own.
  void AddDecoration(const std::string& decorationModelName);
  // Replaces the attachment by the one of the master record, or by none for an unknown id.
  void Attach(int masterAttachmentId);

 protected:
  void Awake() override;
};

}  // namespace game

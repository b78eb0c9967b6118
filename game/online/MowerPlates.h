#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LawnMower;

// The name and message plates over an opponent's mower: screen labels under the UI root that follow the
// mower, below the race screen. The mower switches them (SetName, ShowMessage, HideMessage); these
// draw what it holds.
class MowerPlates : public engine::Component {
 public:
  static constexpr int PLATE_SORT_ORDER = 990;
  static constexpr float NAME_HEIGHT = 1.45f;
  // UI units between the name plate and the message plate over it.
  static constexpr float PLATE_GAP = 6.0f;

  engine::Text* nameText() const { return nameLabel_; }
  engine::Text* messageText() const { return messageLabel_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place(LawnMower& mower);

  engine::Ref<engine::GameObject> root_;
  engine::Text* nameLabel_ = nullptr;
  engine::Text* messageLabel_ = nullptr;
};

}  // namespace game

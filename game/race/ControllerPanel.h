#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class BoostButton;
class LawnMower;

// The touch controls: a steering area under each thumb and the boost button. A touch on a side steers
// to that side at once; dragging outward from where the thumb came down starts a drift and steers
// harder. Each side follows one finger, so the thumbs work on their own.
class ControllerPanel : public engine::Component, public engine::ILayoutBindable {
 public:
  static constexpr int EMPTY = -2147483648;

  enum class Event { Down, Up, Exit, BeginDrag, Drag, EndDrag };

  engine::Image* steeringLeftPanel = nullptr;
  engine::Image* steeringRightPanel = nullptr;
  engine::Image* accelButton = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Ref<LawnMower> mower;
  BoostButton* boostButton = nullptr;
  glm::vec2 startRightPosition{0.0f};
  glm::vec2 startLeftPosition{0.0f};
  int steeringRightFingerIndex = EMPTY;
  int steeringLeftFingerIndex = EMPTY;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(int uiType, LawnMower* mower);

  // One pointer event. Which control it is for is told by the name of the object under the pointer
  // (down, up) or the object the pointer had entered (leave and the drags); anything else is ignored.
  void Handle(Event event, const engine::PointerEventData& e);
};

}  // namespace game

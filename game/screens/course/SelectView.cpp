#include "game/screens/course/SelectView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void SelectView::Bind(engine::LayoutBinder& b) {
  rightArrowButton = b.Require<CustomButton>("Safe/RightArrow", "CustomButton");
  leftArrowButton = b.Require<CustomButton>("Safe/LeftArrow", "CustomButton");
  rightArrowImage = b.Require<engine::Image>("Safe/RightArrow/Bounce", "Image");
  leftArrowImage = b.Require<engine::Image>("Safe/LeftArrow/Bounce", "Image");
}

void SelectView::Awake() {
  SetSortOrder(UIViewSortOrder::SELECT_LAYER);
}

void SelectView::Init(std::function<void()> onRight, std::function<void()> onLeft) {
  rightArrowButton->onClickAction.emplace(std::move(onRight), ButtonSE::Slide, REPEAT_INTERVAL);
  leftArrowButton->onClickAction.emplace(std::move(onLeft), ButtonSE::Slide, REPEAT_INTERVAL);
  StopSequence(right);
  StopSequence(left);
  auto* rightRect = rightArrowImage->gameObject()->GetComponent<engine::RectTransform>();
  auto* leftRect = leftArrowImage->gameObject()->GetComponent<engine::RectTransform>();
  for (engine::RectTransform* rect : {rightRect, leftRect}) {
    rect->transform().setLocalPosition({0, 0, 0});
    rect->anchoredPosition = {0, 0};
  }
  if (!gameObject()->activeInHierarchy()) return;
  right = StartSequence(Bounce(engine::Ref<engine::RectTransform>(rightRect), BOUNCE_DISTANCE));
  left = StartSequence(Bounce(engine::Ref<engine::RectTransform>(leftRect), -BOUNCE_DISTANCE));
}

engine::Sequence SelectView::Bounce(engine::Ref<engine::RectTransform> arrow, float x) {
  // A tween of a destroyed arrow ends at once; the loop must not spin on it.
  while (arrow) {
    engine::Sequence out = engine::Tween::MoveX(arrow.get(), x, BOUNCE_TIME, engine::Ease::InOutQuad);
    co_await out;
    engine::Sequence back = engine::Tween::MoveX(arrow.get(), 0.0f, BOUNCE_TIME, engine::Ease::InOutQuad);
    co_await back;
  }
}

}  // namespace game

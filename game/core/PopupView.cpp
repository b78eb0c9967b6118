#include "game/core/PopupView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void PopupView::Bind(engine::LayoutBinder& b) {
  bg = b.Require<engine::Image>("Bg", "Image");
  title = b.Require<UIText>("Dialog/Title", "UIText");
  text = b.Require<UIText>("Dialog/Message", "UIText");
  yesButton = b.Require<CustomButton>("Dialog/Buttons/YesButton", "CustomButton");
  noButton = b.Require<CustomButton>("Dialog/Buttons/NoButton", "CustomButton");
  yesText = b.Require<UIText>("Dialog/Buttons/YesButton/Label", "UIText");
  noText = b.Require<UIText>("Dialog/Buttons/NoButton/Label", "UIText");
  dialog_ = b.Require<engine::RectTransform>("Dialog", "RectTransform");
}

void PopupView::Awake() {
  SetSortOrder(UIViewSortOrder::POPUP_LAYER);
}

void PopupView::Init(const std::string& titleText, const std::string& message, std::function<void()> onYes,
                     std::function<void()> onNo) {
  title->setText(titleText);
  text->setText(message);
  yesButton->onClickAction = CreateActionWithClose(std::move(onYes));
  noButton->onClickAction = CreateActionWithClose(std::move(onNo));
  yesText->setText(Localize("yes_button"));
  noText->setText(Localize("cancel_button"));
  popTime_ = 0.0f;
  dialog_->setScale({dialogScale(), dialogScale()});
}

float PopupView::dialogScale() const {
  if (popTime_ >= POP_IN_TIME) return 1.0f;
  constexpr float kFrom = 0.6f;
  return kFrom + (1.0f - kFrom) * engine::Evaluate(engine::Ease::OutBack, popTime_ / POP_IN_TIME);
}

void PopupView::Update() {
  if (popTime_ >= POP_IN_TIME) return;
  popTime_ = std::min(popTime_ + engine::Time::unscaledDeltaTime(), POP_IN_TIME);
  dialog_->setScale({dialogScale(), dialogScale()});
}

void PopupView::SetOk() {
  noButton->gameObject()->SetActive(false);
  // One answer sits in the middle of the dialog.
  if (auto* rt = yesButton->gameObject()->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = 0;
  yesText->setText(Localize("ok_button"));
  // With one answer, Esc and gamepad B give it.
  yesButton->cancel = true;
}

void PopupView::SetYesNo() {
  // With two answers, backing out must not count as agreeing, so yes gives up the cancel keys that
  // SetOk may have given it.
  yesButton->cancel = false;
  yesText->setText(Localize("yes_button"));
  noText->setText(Localize("no_button"));
}

void PopupView::SetBgAlpha(float alpha) {
  bg->color.w = alpha;
}

void PopupView::SetTextAlign(Layout layout) {
  switch (layout) {
    case Layout::Center:
      text->alignment = engine::Text::Anchor::MiddleCenter;
      break;
    case Layout::TopLeft:
      text->alignment = engine::Text::Anchor::UpperLeft;
      break;
    case Layout::TopCenter:
      text->alignment = engine::Text::Anchor::UpperCenter;
      break;
  }
}

}  // namespace game

/*
 * Fills the shared dialog with text and callbacks, then adjusts its buttons and look. Init comes
 * first and sets the button labels from the yes and cancel keys; SetOk or SetYesNo afterwards
 * overrides them, so a later Init brings the default labels back. Both buttons close the dialog
 * through the action that CreateActionWithClose builds around their callback.
 */
#include "game/core/PopupView.h"

#include "engine/core/GameObject.h"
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
}

void PopupView::Awake() {
  SetSortOrder(UIViewSortOrder::POPUP_LAYER);
}

void PopupView::Init(const std::string& titleText, const std::string& message, std::function<void()> onYes,
                     std::function<void()> onNo) {
  title->setText(titleText);
  text->setText(message);
  // Either callback may be empty: the wrapper tests for that and still closes the popup.
  yesButton->onClickAction = CreateActionWithClose(std::move(onYes));
  noButton->onClickAction = CreateActionWithClose(std::move(onNo));
  yesText->setText(Localize("yes_button"));
  noText->setText(Localize("cancel_button"));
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

// Only the alpha changes; the red, green and blue from the layout stay.
void PopupView::SetBgAlpha(float alpha) { bg->color.w = alpha; }

void PopupView::SetTextAlign(Layout layout) {
  switch (layout) {
    case Layout::Center: text->alignment = engine::Text::Anchor::MiddleCenter; break;
    case Layout::TopLeft: text->alignment = engine::Text::Anchor::UpperLeft; break;
    case Layout::TopCenter: text->alignment = engine::Text::Anchor::UpperCenter; break;
  }
}

}  // namespace game

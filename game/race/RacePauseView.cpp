/*
 * Connects the pause dialog's three buttons to actions supplied by the race scene and fills in
 * their localized labels. Bind finds the widgets, and Init then attaches the callbacks, so Init
 * has to come after Bind. The dialog itself neither stops nor restarts time; that is left to the
 * callbacks and their owner.
 */
#include "game/race/RacePauseView.h"

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/race/RaceData.h"

namespace game {

void RacePauseView::Bind(engine::LayoutBinder& b) {
  exitButton = b.Require<CustomButton>("Panel/ExitButton", "CustomButton");
  resumeButton = b.Require<CustomButton>("Panel/ResumeButton", "CustomButton");
  retryButton = b.Require<CustomButton>("Panel/RetryButton", "CustomButton");
  exitButtonText = b.Require<UIText>("Panel/ExitButton/Text", "UIText");
  resumeButtonText = b.Require<UIText>("Panel/ResumeButton/Text", "UIText");
  retryButtonText = b.Require<UIText>("Panel/RetryButton/Text", "UIText");
}

void RacePauseView::Awake() {
  // The result banner uses this same layer constant, so a new value moves both views.
  SetSortOrder(UIViewSortOrder::RACE_POSE_LAYER);
}

void RacePauseView::Init(const RaceData& raceData, std::function<void()> onResume,
                         std::function<void()> onRetry, std::function<void()> onExit) {
  // A button that was not found is skipped, and its action is dropped.
  auto bind = [](CustomButton* button, std::function<void()> action) {
    if (button != nullptr) button->onClickAction.emplace(std::move(action), ButtonSE::OK, 1.0f);
  };
  bind(exitButton, std::move(onExit));
  bind(resumeButton, std::move(onResume));
  bind(retryButton, std::move(onRetry));
  if (exitButtonText != nullptr) exitButtonText->setText(Localize("race_pause_exit"));
  if (retryButtonText != nullptr) retryButtonText->setText(Localize("race_pause_restart"));
  if (resumeButtonText != nullptr) resumeButtonText->setText(Localize("race_pause_continue"));
  // Deactivating the whole button object takes its label along, since the label sits below it in
  // the layout.
  if (raceData.isVS) {
    if (resumeButton != nullptr) resumeButton->gameObject()->SetActive(false);
    if (retryButton != nullptr) retryButton->gameObject()->SetActive(false);
  }
}

}  // namespace game

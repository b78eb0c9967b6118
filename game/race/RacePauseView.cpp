#include "game/race/RacePauseView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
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
  auto bind = [](CustomButton* button, std::function<void()> action) {
    if (button != nullptr) button->onClickAction.emplace(std::move(action), ButtonSE::OK, 1.0f);
  };
  bind(exitButton, std::move(onExit));
  bind(resumeButton, std::move(onResume));
  bind(retryButton, std::move(onRetry));
  if (exitButtonText != nullptr) exitButtonText->setText(Localize("race_pause_exit"));
  if (retryButtonText != nullptr) retryButtonText->setText(Localize("race_pause_restart"));
  if (resumeButtonText != nullptr) resumeButtonText->setText(Localize("race_pause_continue"));
  if (raceData.isVS) {
    // Online the race goes on: Exit alone, in Resume's place, and the panel closes up round it.
    auto rect = [](engine::GameObject* o) {
      return o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
    };
    engine::RectTransform* resume = resumeButton != nullptr ? rect(resumeButton->gameObject()) : nullptr;
    engine::RectTransform* exit = exitButton != nullptr ? rect(exitButton->gameObject()) : nullptr;
    engine::Transform* above =
        exitButton != nullptr ? exitButton->gameObject()->transform().parent() : nullptr;
    engine::RectTransform* panel = above != nullptr ? rect(above->gameObject()) : nullptr;
    if (resume != nullptr && exit != nullptr && panel != nullptr) {
      panel->sizeDelta.y -= std::abs(exit->anchoredPosition.y - resume->anchoredPosition.y);
      exit->anchoredPosition.y = resume->anchoredPosition.y;
    }
    if (resumeButton != nullptr) resumeButton->gameObject()->SetActive(false);
    if (retryButton != nullptr) retryButton->gameObject()->SetActive(false);
  }
}

}  // namespace game

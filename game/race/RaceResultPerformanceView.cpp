/*
 * Plays the end-of-race banners by scaling a label up from nothing with an elastic ease. Awake
 * hides both labels, a Show method prepares one and passes it to Pop, and Update advances the
 * animation until it reaches full size. One pointer and one timer are shared by both banners.
 */
#include "game/race/RaceResultPerformanceView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void RaceResultPerformanceView::Bind(engine::LayoutBinder& b) {
  goalText = b.Require<UIText>("GoalText", "UIText");
  winLoseText = b.Require<UIText>("WinLoseText", "UIText");
}

void RaceResultPerformanceView::Awake() {
  // Zero scale keeps the labels unseen while their objects stay active, so Pop needs no activation
  // step.
  for (UIText* label : {goalText, winLoseText})
    if (label != nullptr)
      if (auto* rect = label->gameObject()->GetComponent<engine::RectTransform>())
        rect->setScale({0.0f, 0.0f});
  SetSortOrder(UIViewSortOrder::RACE_POSE_LAYER);
}

void RaceResultPerformanceView::ShowGoal() {
  if (goalText == nullptr) return;
  Pop(goalText);
}

void RaceResultPerformanceView::ShowWinLose(bool isWin) {
  if (winLoseText == nullptr) return;
  winLoseText->setText(Localize(isWin ? "race_result_performance_0001" : "race_result_performance_0002"));
  winLoseText->color = isWin ? glm::vec4(1.0f, 0.92f, 0.016f, 1.0f) : glm::vec4(0.0f, 1.0f, 1.0f, 1.0f);
  winLoseText->outline = true;
  winLoseText->outlineColor = isWin ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  Pop(winLoseText);
}

// Only one label is animated at a time. A new call takes over the timer, and the earlier label
// keeps the scale it had reached.
void RaceResultPerformanceView::Pop(UIText* label) {
  popping_ = label;
  popTime_ = 0.0f;
}

void RaceResultPerformanceView::Update() {
  if (popping_ == nullptr) return;
  // The cap makes the last step land exactly on the end: 1.49 s plus a 0.03 s frame becomes 1.5, a
  // ratio of 1.
  popTime_ = std::min(popTime_ + engine::Time::deltaTime(), SHOW_TIME);
  const float k = engine::Evaluate(engine::Ease::InOutElastic, popTime_ / SHOW_TIME);
  if (auto* rect = popping_->gameObject()->GetComponent<engine::RectTransform>()) rect->setScale({k, k});
  if (popTime_ >= SHOW_TIME) popping_ = nullptr;
}

}  // namespace game

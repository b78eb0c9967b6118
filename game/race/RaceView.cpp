/*
 * Shows the race's clocks, score and controls, and passes pause requests on to the scene. Bind
 * collects the widgets, then Init connects the mower and the pause callback and chooses between
 * two time panels by the lap count. That stored count also decides which label SetTotalTime writes
 * to. The pause buttons go through Pause, which can refuse the request.
 */
#include "game/race/RaceView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/mower/LawnMower.h"
#include "game/race/ControllerPanel.h"
#include "game/race/DesktopControls.h"
#include "game/services/Utility.h"

namespace game {

namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace

void RaceView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.RequireIn<engine::CanvasGroup>(gameObject(), "", "CanvasGroup");
  controllerPanel = b.Require<ControllerPanel>("ControllerPanel", "ControllerPanel");
  // A label assigned beforehand is kept; only an empty one is looked up.
  if (lap1Text == nullptr) lap1Text = b.Require<UIText>("Time/Lap1", "UIText");
  if (lap2Text == nullptr) lap2Text = b.Require<UIText>("Time/Lap2", "UIText");
  if (lap3Text == nullptr) lap3Text = b.Require<UIText>("Time/Lap3", "UIText");
  totalText = b.Require<UIText>("Time/Total", "UIText");
  if (scoreText == nullptr) scoreText = b.Require<UIText>("Score/Text", "UIText");
  if (nowLoading == nullptr) nowLoading = b.Require<engine::RectTransform>("NowLoading", "RectTransform");
  result = b.Require<engine::RectTransform>("Result", "RectTransform");
  velocityText = b.Require<UIText>("Velocity/Text", "UIText");
  pauseButton = b.Require<CustomButton>("Time/PauseButton", "CustomButton");
  startText = b.Require<UIText>("StartText", "UIText");
  lap1TotalText = b.Require<UIText>("Lap1Time/Total", "UIText");
  time = b.Object("Time");
  lap1Time = b.Object("Lap1Time");
  lap1PauseButton = b.Require<CustomButton>("Lap1Time/PauseButton", "CustomButton");
  // The arrows are optional, so they may stay null and users must check them.
  arrowLeft = b.Optional<engine::Image>("ControllerPanel/InputLeftRect/Arrow");
  arrowRight = b.Optional<engine::Image>("ControllerPanel/InputRightRect/Arrow");
  // Built last because it copies the pointers found above. The position in the list is the
  // zero-based lap number SetTime expects.
  lapTextList = {lap1Text, lap2Text, lap3Text};
}

void RaceView::Awake() {
  SetSortOrder(UIViewSortOrder::RACE_LAYER);
}

void RaceView::Init(int uiType, int count, LawnMower* m, std::function<void()> pause) {
  mower = m;
  onPause = std::move(pause);
  // The click handlers hold a Ref to the view instead of a bare this, and check it before use.
  engine::Ref<RaceView> self(this);
  for (CustomButton* button : {pauseButton, lap1PauseButton}) {
    if (button == nullptr) continue;
    button->onClickAction.emplace(
        [self] {
          if (RaceView* view = self.get()) view->Pause();
        },
        ButtonSE::OK, 1.0f);
  }
  if (controllerPanel != nullptr) {
    controllerPanel->Init(uiType, m);
    auto* keys = gameObject()->GetComponent<DesktopControls>();
    // An existing component is reused, so a second Init does not add another set of key controls.
    if (keys == nullptr) keys = gameObject()->AddComponent<DesktopControls>();
    keys->panel = controllerPanel;
  }
  lapCount = count;
  // The panels exclude each other: a count of 1 shows Lap1Time, while 3 shows Time. Each has its
  // own pause button, which is why both were wired above.
  if (time != nullptr) time->SetActive(lapCount != 1);
  if (lap1Time != nullptr) lap1Time->SetActive(lapCount == 1);
}

// Writes one lap's time and marks it as the current one. Every label first turns white, so a lap
// outside the list, such as -1 or 3, just clears the highlight. With lap 1 the second label gets
// the time in yellow, and the first keeps its text in white.
void RaceView::SetTime(int lap, float t) {
  for (UIText* text : lapTextList)
    if (text != nullptr) text->color = kWhite;
  if (lap < 0 || lap >= static_cast<int>(lapTextList.size())) return;
  if (UIText* text = lapTextList[static_cast<size_t>(lap)]) {
    text->setText(Utility::GetTimeString(t));
    text->color = kYellow;
  }
}

void RaceView::SetTotalTime(float total) {
  // Follows the panel Init made visible, so the total never goes to the hidden one.
  UIText* text = lapCount == 1 ? lap1TotalText : totalText;
  if (text != nullptr) text->setText(Utility::GetTimeString(total));
}

void RaceView::SetScore(int score, int max) {
  if (scoreText != nullptr) scoreText->setText(fmt::format("{}/{}", score, max));
}

void RaceView::Pause() {
  // The pause keys (M, Esc, Start) reach here while the race is covered too: by the pause dialog, whose
  // Esc means resume, or in the very frame that dialog took the key and closed. Only an uncovered race
  // pauses, and the key it used is then spent for the dialog that opens.
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  if (keys != nullptr && (keys->keysClaimedThisFrame() || keys->IsCovered(gameObject()))) return;
  // Claimed before the callback runs, because the callback may open the dialog straight away, and
  // the dialog must not react to the same key press.
  if (keys != nullptr) keys->ClaimKeysThisFrame();
  if (onPause) onPause();
}

// Prefers a child called Text and otherwise takes the label on the panel object itself. The result
// may be null, so callers check it.
UIText* RaceView::resultText() const {
  if (result == nullptr) return nullptr;
  engine::Transform* t = result->transform().Find("Text");
  return t ? t->gameObject()->GetComponent<UIText>() : result->gameObject()->GetComponent<UIText>();
}

// Unlike resultText, this has no fallback to the panel object: without a Text child it returns
// null.
UIText* RaceView::loadingText() const {
  if (nowLoading == nullptr) return nullptr;
  engine::Transform* t = nowLoading->transform().Find("Text");
  return t ? t->gameObject()->GetComponent<UIText>() : nullptr;
}

}  // namespace game

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/race/Main.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using mowrace::test::RaceHarness;

// The pause dialog played with the keyboard and a gamepad alone, through the engine's input queue.
class PauseKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start("Track0001");
    ASSERT_TRUE(
        h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1200));
    keys = engine::FocusNavigator::Find();
    ASSERT_NE(keys, nullptr);
  }
  // A key pressed in one frame and let go in the next, as a player taps it.
  void Tap(KeyCode key) {
    h.runtime().input().Enqueue(InputEvent::Key(InputEvent::Type::KeyDown, key));
    h.Frame();
    h.runtime().input().Enqueue(InputEvent::Key(InputEvent::Type::KeyUp, key));
    h.Frame();
  }
  void Pad(engine::GamepadButton button) {
    h.runtime().input().Enqueue(InputEvent::Button(InputEvent::Type::GamepadButtonDown, 0, button));
    h.Frame();
    h.runtime().input().Enqueue(InputEvent::Button(InputEvent::Type::GamepadButtonUp, 0, button));
    h.Frame();
  }
  game::RacePauseView* dialog() { return h.scene() ? h.scene()->pauseView.get() : nullptr; }
  bool paused() { return dialog() != nullptr && engine::Time::timeScale() == 0.0f; }

  RaceHarness h;
  engine::FocusNavigator* keys = nullptr;
};

TEST_F(PauseKeys, ArrowsWalkTheButtonsAndTheFocusIsFramed) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(paused());
  game::RacePauseView* pause = dialog();
  struct Step {
    KeyCode key;
    game::CustomButton* focused;
  };
  // Opened by a key, the dialog shows its focus on Resume at once; the ends of the column hold.
  const Step steps[] = {{KeyCode::None, pause->resumeButton},    {KeyCode::DownArrow, pause->retryButton},
                        {KeyCode::DownArrow, pause->exitButton}, {KeyCode::DownArrow, pause->exitButton},
                        {KeyCode::LeftArrow, pause->exitButton}, {KeyCode::UpArrow, pause->retryButton},
                        {KeyCode::UpArrow, pause->resumeButton}, {KeyCode::UpArrow, pause->resumeButton}};
  for (const Step& s : steps) {
    if (s.key != KeyCode::None) Tap(s.key);
    EXPECT_EQ(keys->focused(), s.focused) << static_cast<int>(s.key);
    ASSERT_TRUE(keys->highlightVisible());
    ASSERT_NE(keys->highlight(), nullptr);
    EXPECT_TRUE(keys->highlight()->activeInHierarchy());
    EXPECT_EQ(keys->highlight()->transform().parent(), &s.focused->transform());
  }
  EXPECT_TRUE(paused()) << "walking the buttons presses none";
}

// Esc opens the dialog and Esc closes it again (resume) without opening it anew in the same or the next
// frames; M does not close or stack it.
TEST_F(PauseKeys, EscapeClosesTheDialogItOpened) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(paused());
  game::RacePauseView* first = dialog();
  Tap(KeyCode::M);
  EXPECT_TRUE(paused());
  EXPECT_EQ(dialog(), first);
  const float frozen = h.main()->totalTime;
  Tap(KeyCode::Escape);
  EXPECT_FALSE(dialog());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  for (int i = 0; i < 10; ++i) h.Frame();
  EXPECT_FALSE(dialog()) << "the Esc that closed the dialog opened it again";
  EXPECT_GT(h.main()->totalTime, frozen);
  Tap(KeyCode::M);
  EXPECT_TRUE(paused());
}

// Each button is reachable by keys only: Enter on Resume resumes, on Retry starts the course again, and
// the gamepad's d-pad and A do the same as the arrows and Enter.
TEST_F(PauseKeys, EnterAndPadAPressTheFocusedButton) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(paused());
  Tap(KeyCode::Return);
  EXPECT_FALSE(dialog());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  Pad(engine::GamepadButton::Start);
  ASSERT_TRUE(paused());
  EXPECT_EQ(keys->focused(), dialog()->resumeButton);
  Pad(engine::GamepadButton::B);
  EXPECT_FALSE(dialog()) << "B closes the dialog like Esc";

  Tap(KeyCode::M);
  ASSERT_TRUE(paused());
  auto first = h.scene();
  game::Main* firstMain = h.main();
  Pad(engine::GamepadButton::DpadDown);
  EXPECT_EQ(keys->focused(), dialog()->retryButton);
  Pad(engine::GamepadButton::A);
  ASSERT_TRUE(
      h.RunUntil([&] { return h.scene() != nullptr && h.scene() != first && h.main() != firstMain; }, 1200));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseKeys, ExitIsReachableByKeys) {
  bool left = false;
  game::RaceScene::onLeave = [&] { left = true; };
  Tap(KeyCode::Escape);
  ASSERT_TRUE(paused());
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(keys->focused(), dialog()->exitButton);
  Tap(KeyCode::KeypadEnter);
  // Back to the course list, or, in a build without one, to whoever started the race.
  EXPECT_TRUE(left || h.RunUntil(
                          [] {
                            auto* m = game::GameSceneManager::Instance();
                            return m->ready() && m->currentScene &&
                                   m->currentScene->sceneType == game::SceneType::Course;
                          },
                          600));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  game::RaceScene::onLeave = nullptr;
}

// While driving, the arrows steer: they never frame or press the race's own pause button.
TEST_F(PauseKeys, ArrowsWhileDrivingLeaveThePauseButtonAlone) {
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::Return);
  EXPECT_FALSE(dialog());
  EXPECT_EQ(keys->focused(), nullptr);
}

// Online only Exit is offered: it takes Resume's place and the panel closes up round it, so no empty
// band is left where the other two were.
TEST_F(PauseKeys, TheOnlinePauseIsExitAloneInAPanelThatFitsIt) {
  Tap(KeyCode::Escape);
  ASSERT_TRUE(paused());
  game::RacePauseView* pause = dialog();
  auto rect = [](game::CustomButton* b) { return b->gameObject()->GetComponent<engine::RectTransform>(); };
  const engine::PixelRect resumeAt = rect(pause->resumeButton)->screenRect();
  auto* panel = pause->exitButton->gameObject()
                    ->transform()
                    .parent()
                    ->gameObject()
                    ->GetComponent<engine::RectTransform>();
  const float offlineHeight = panel->screenRect().h;
  const float resumeBelowTop = resumeAt.y - panel->screenRect().y;

  game::RaceData online = h.scene()->raceData;
  online.isVS = true;
  pause->Init(online, nullptr, nullptr, nullptr);
  h.Frame();
  EXPECT_FALSE(pause->resumeButton->gameObject()->activeSelf());
  EXPECT_FALSE(pause->retryButton->gameObject()->activeSelf());
  const engine::PixelRect exitAt = rect(pause->exitButton)->screenRect();
  const engine::PixelRect panelAt = panel->screenRect();
  EXPECT_LT(panelAt.h, offlineHeight * 0.7f);
  EXPECT_GE(exitAt.y, panelAt.y);
  EXPECT_LE(exitAt.y + exitAt.h, panelAt.y + panelAt.h);
  // The same distance below the title as Resume had.
  EXPECT_NEAR(exitAt.y - panelAt.y, resumeBelowTop, 2.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/UIText.h"
#include "game/mower/LawnMower.h"
#include "game/race/BoostButton.h"
#include "game/race/ControllerPanel.h"
#include "game/race/Main.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using engine::InputEvent;
using game::ControllerPanel;
using mowrace::test::RaceHarness;

// Screen points (pixels, origin bottom left) of the 1280×720 headless screen on each control.
constexpr glm::vec2 kRightArea{1100.0f, 200.0f};
constexpr glm::vec2 kLeftArea{180.0f, 200.0f};
constexpr glm::vec2 kBoostButton{640.0f, 110.0f};
constexpr glm::vec2 kScenery{640.0f, 650.0f};

// GoogleTest builds a new fixture for each test, so each one boots its own game and no steering or
// gauge state leaks between tests.
class ScriptedDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start("Track0001");
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can use mower and
    // panel without a null check.
    ASSERT_TRUE(
        h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1200));
    // Raw pointers into the loaded race; a test that retries or leaves the race would have to
    // fetch them again.
    mower = h.mower();
    panel = h.controller()->raceView->controllerPanel;
  }
  // Runs a frame after queueing, so the event has been handled when the caller checks the result,
  // and a press and its release fall in different frames.
  void Touch(InputEvent::Type type, int finger, glm::vec2 at) {
    h.runtime().input().Enqueue(InputEvent::Touch(type, finger, at));
    h.Frame();
  }
  // A key counts as held from its KeyDown until a matching KeyUp, however many frames pass
  // between.
  void Key(InputEvent::Type type, engine::KeyCode key) {
    h.runtime().input().Enqueue(InputEvent::Key(type, key));
    h.Frame();
  }
  RaceHarness h;
  game::LawnMower* mower = nullptr;
  ControllerPanel* panel = nullptr;
};

TEST_F(ScriptedDrive, ThumbOnTheRightAreaTurnsRightUntilLifted) {
  const float yaw = mower->transform().eulerAngles().y;
  Touch(InputEvent::Type::PointerDown, 3, kRightArea);
  EXPECT_TRUE(mower->isRightSteering);
  // Half a second at 60 frames a second, for the steering to show in the heading.
  for (int i = 0; i < 30; ++i) h.Frame();
  EXPECT_GT(mower->GetSteering(), 0.0f);
  EXPECT_GT(mower->transform().eulerAngles().y, yaw + 1.0f);
  Touch(InputEvent::Type::PointerUp, 3, kRightArea);
  EXPECT_FALSE(mower->isRightSteering);
}

TEST_F(ScriptedDrive, BothThumbsBrake) {
  // A second of driving first, so that there is speed to lose; from a standstill the comparison
  // below could not hold.
  for (int i = 0; i < 60; ++i) h.Frame();
  Touch(InputEvent::Type::PointerDown, 1, kLeftArea);
  Touch(InputEvent::Type::PointerDown, 2, kRightArea);
  // Taken with both thumbs already down. A third of a second later more than half must be gone:
  // from 10, the speed must be below 5.
  const float before = mower->speed;
  for (int i = 0; i < 20; ++i) h.Frame();
  EXPECT_TRUE(mower->isBrake);
  EXPECT_LT(mower->speed, before * 0.5f);
}

TEST_F(ScriptedDrive, OutwardDragSteersHarderAndASecondFingerOnThatSideIsIgnored) {
  Touch(InputEvent::Type::PointerDown, 5, kRightArea);
  // The drag begins once the thumb has moved past the threshold; it steers harder from there on out.
  Touch(InputEvent::Type::PointerMove, 5, kRightArea + glm::vec2(20.0f, 0.0f));
  // Moving 20 pixels is enough for finger 5 to claim the side, but adds no extra angle yet.
  EXPECT_EQ(panel->steeringRightFingerIndex, 5);
  EXPECT_EQ(mower->additionAngle, 0.0f);
  // Now 40 pixels beyond the point where the drag began.
  Touch(InputEvent::Type::PointerMove, 5, kRightArea + glm::vec2(60.0f, 0.0f));
  EXPECT_GT(mower->additionAngle, 0.0f);
  // Finger 6 lands on the same side and moves 100 pixels, far more than the 20 that let finger 5
  // claim it, so only the claim already held can keep it out.
  Touch(InputEvent::Type::PointerDown, 6, kRightArea + glm::vec2(-100.0f, 40.0f));
  Touch(InputEvent::Type::PointerMove, 6, kRightArea + glm::vec2(0.0f, 40.0f));
  EXPECT_EQ(panel->steeringRightFingerIndex, 5);
  // Lifting the finger that holds the side frees it and drops the extra angle as well.
  Touch(InputEvent::Type::PointerUp, 5, kRightArea + glm::vec2(60.0f, 0.0f));
  EXPECT_EQ(panel->steeringRightFingerIndex, ControllerPanel::EMPTY);
  EXPECT_EQ(mower->additionAngle, 0.0f);
}

TEST_F(ScriptedDrive, BoostButtonSpendsAFullGauge) {
  // Filled by hand instead of by mowing. The checks come before the finger lifts, so it is the
  // press that spends the gauge.
  mower->boostGrassCount = mower->boostGrassMax;
  Touch(InputEvent::Type::PointerDown, 7, kBoostButton);
  EXPECT_TRUE(mower->isAccel);
  EXPECT_EQ(mower->boostGrassCount, 0);
  EXPECT_EQ(panel->boostButton->height, 0.0f);
  Touch(InputEvent::Type::PointerUp, 7, kBoostButton);
}

TEST_F(ScriptedDrive, TouchesOnTheSceneryDoNothing) {
  Touch(InputEvent::Type::PointerDown, 8, kScenery);
  EXPECT_FALSE(mower->isRightSteering);
  EXPECT_FALSE(mower->isLeftSteering);
}

// The desktop keys are thumbs on the same areas: a held key steers, Shift makes it a wide drag, both
// keys brake, Space taps the boost button.
TEST_F(ScriptedDrive, KeysActAsThumbsOnTheAreas) {
  Key(InputEvent::Type::KeyDown, engine::KeyCode::RightArrow);
  EXPECT_TRUE(mower->isRightSteering);
  EXPECT_EQ(mower->additionAngle, 0.0f);
  Key(InputEvent::Type::KeyDown, engine::KeyCode::LeftShift);
  EXPECT_GT(mower->additionAngle, 0.0f);
  // Only the wide drag ends here; the arrow is still held, so plain steering goes on.
  Key(InputEvent::Type::KeyUp, engine::KeyCode::LeftShift);
  EXPECT_TRUE(mower->isRightSteering);
  EXPECT_EQ(mower->additionAngle, 0.0f);
  Key(InputEvent::Type::KeyDown, engine::KeyCode::LeftArrow);
  for (int i = 0; i < 3; ++i) h.Frame();
  EXPECT_TRUE(mower->isBrake);
  Key(InputEvent::Type::KeyUp, engine::KeyCode::LeftArrow);
  Key(InputEvent::Type::KeyUp, engine::KeyCode::RightArrow);
  EXPECT_FALSE(mower->isRightSteering);
  mower->boostGrassCount = mower->boostGrassMax;
  Key(InputEvent::Type::KeyDown, engine::KeyCode::Space);
  EXPECT_TRUE(mower->isAccel);
}

TEST_F(ScriptedDrive, EscapeOpensThePauseDialog) {
  // The frame run for the key press is enough to stop game time.
  Key(InputEvent::Type::KeyDown, engine::KeyCode::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The panel's pointer-event table, case by case: which event on which control calls what.
struct TableCase {
  // Shown in the failure trace, to tell which row of a sequence went wrong.
  const char* name;
  ControllerPanel::Event event;
  // A child of the panel, looked up by name. A name that finds no child, as "Nothing" is meant to,
  // puts the finger over no control.
  const char* control;
  int finger;
  float x;
  // From here on, the state expected after the event.
  bool rightSteering;
  bool leftSteering;
  int rightFinger;
  int leftFinger;
};

// Each parameter is a whole sequence of events. WithParamInterface is used because ScriptedDrive
// already derives from Test, and TestWithParam would bring in a second Test base.
class PointerTable : public ScriptedDrive, public ::testing::WithParamInterface<std::vector<TableCase>> {};

TEST_P(PointerTable, Events) {
  // Nothing is reset between rows, so each row also expects what earlier ones left behind: the
  // "scenery" press still finds the left side steering and held by finger 2.
  for (const TableCase& c : GetParam()) {
    SCOPED_TRACE(c.name);
    engine::PointerEventData e;
    e.pointerId = c.finger;
    e.position = {c.x, 0.0f};
    engine::Transform* control = panel->transform().Find(c.control);
    e.pointerEnter = control ? control->gameObject() : nullptr;
    // Called directly with no frame in between, so only the events change the state.
    panel->Handle(c.event, e);
    EXPECT_EQ(mower->isRightSteering, c.rightSteering);
    EXPECT_EQ(mower->isLeftSteering, c.leftSteering);
    EXPECT_EQ(panel->steeringRightFingerIndex, c.rightFinger);
    EXPECT_EQ(panel->steeringLeftFingerIndex, c.leftFinger);
  }
}

using E = ControllerPanel::Event;
std::string TableName(const ::testing::TestParamInfo<std::vector<TableCase>>& info) {
  static const char* const names[] = {"TapAndLeave", "OneFingerPerSide", "InnerSideAndScenery",
                                      "LiftedOnTheOtherSideOrOverNothing"};
  return names[info.index];
}
constexpr int X = ControllerPanel::EMPTY;
INSTANTIATE_TEST_SUITE_P(
    Controls, PointerTable,
    ::testing::Values(
        std::vector<TableCase>{{"down right", E::Down, "InputRightRect", 1, 0, true, false, X, X},
                               {"up right", E::Up, "InputRightRect", 1, 0, false, false, X, X},
                               {"down left", E::Down, "InputLeftRect", 2, 0, false, true, X, X},
                               {"leave left", E::Exit, "InputLeftRect", 2, 0, false, false, X, X}},
        std::vector<TableCase>{{"down right", E::Down, "InputRightRect", 1, 100, true, false, X, X},
                               {"drag begins", E::BeginDrag, "InputRightRect", 1, 100, true, false, 1, X},
                               {"other finger", E::BeginDrag, "InputRightRect", 4, 300, true, false, 1, X},
                               {"other finger ends", E::EndDrag, "InputRightRect", 4, 300, true, false, 1, X},
                               {"drag ends", E::EndDrag, "InputRightRect", 1, 150, false, false, X, X}},
        std::vector<TableCase>{{"down left", E::Down, "InputLeftRect", 2, 500, false, true, X, X},
                               {"drag begins", E::BeginDrag, "InputLeftRect", 2, 500, false, true, X, 2},
                               {"inner side", E::Drag, "InputLeftRect", 2, 560, false, true, X, 2},
                               {"scenery", E::Down, "Nothing", 3, 0, false, true, X, 2},
                               {"drag ends", E::EndDrag, "InputLeftRect", 2, 560, false, false, X, X}},
        // The side is freed by the finger's id wherever the finger comes up.
        std::vector<TableCase>{
            {"down right", E::Down, "InputRightRect", 1, 100, true, false, X, X},
            {"drag begins", E::BeginDrag, "InputRightRect", 1, 100, true, false, 1, X},
            {"lifted on the left", E::EndDrag, "InputLeftRect", 1, 150, false, false, X, X},
            {"next thumb", E::Down, "InputRightRect", 3, 100, true, false, X, X},
            {"its drag", E::BeginDrag, "InputRightRect", 3, 100, true, false, 3, X},
            {"lifted over nothing", E::EndDrag, "Nothing", 3, 0, false, false, X, X}}),
    TableName);

// The inner side of a left drag sends no steering value; the outer side steers harder.
TEST_F(ScriptedDrive, LeftDragOnlySteersOutward) {
  engine::PointerEventData e;
  e.pointerId = 2;
  e.pointerEnter = panel->steeringLeftPanel->gameObject();
  e.position = {500.0f, 0.0f};
  panel->Handle(E::Down, e);
  panel->Handle(E::BeginDrag, e);
  // The drag began at 500, so 560 is 60 pixels towards the middle of the screen.
  e.position = {560.0f, 0.0f};
  panel->Handle(E::Drag, e);
  EXPECT_EQ(mower->additionAngle, 0.0f);
  // For the left thumb outward means a smaller x: 440 is 60 pixels out from the start.
  e.position = {440.0f, 0.0f};
  panel->Handle(E::Drag, e);
  EXPECT_GT(mower->additionAngle, 0.0f);
}

// Values are read right after the setters with no frame in between, so the running race cannot
// write over them.
TEST_F(ScriptedDrive, BoostGaugeAndLapColours) {
  game::BoostButton* gauge = panel->boostButton;
  // More than a full gauge counts as full: the full picture replaces the partial one.
  gauge->Set(1.5f);
  EXPECT_TRUE(gauge->full->gameObject()->activeSelf());
  EXPECT_FALSE(gauge->image->gameObject()->activeSelf());
  gauge->Set(0.5f);
  EXPECT_FALSE(gauge->full->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(gauge->height, 100.0f);
  game::RaceView* view = h.controller()->raceView.get();
  // Laps count from zero, so index 1 fills lap2Text. The 62.3456 seconds split into 1 minute, 2
  // seconds and 345 milliseconds; the rest is cut off, as rounding would give 346.
  view->SetTime(1, 62.3456f);
  EXPECT_EQ(view->lap2Text->text(), "01:02:345");
  // The lap being timed turns yellow while the other two are white.
  EXPECT_EQ(view->lap2Text->color, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
  EXPECT_EQ(view->lap1Text->color, glm::vec4(1.0f));
  EXPECT_EQ(view->lap3Text->color, glm::vec4(1.0f));
}

}  // namespace

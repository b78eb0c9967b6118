#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/MedalPace.h"
#include "game/race/RaceView.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/raceplay/MedalRace.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using game::Medal;
using mowrace::test::RaceHarness;

engine::GameObject* Child(engine::GameObject* root, const char* path) {
  engine::Transform* t = root->transform().Find(path);
  return t != nullptr ? t->gameObject() : nullptr;
}

// Course 1's missions are 77, 71 and 67 seconds. Whatever the clock says, the lap box names the best
// medal still in reach with its time, and its bar runs down over that medal's own stretch of the clock.
TEST(MedalPace, TheLapBoxLineFollowsTheClockDownTheMedals) {
  RaceHarness h;
  h.Start(mowrace::test::TableCourseRace(1));
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1500));
  game::MedalPace* line = mowrace::test::LapBoxMedalLine(h);
  ASSERT_NE(line, nullptr);
  engine::GameObject* box = line->gameObject();
  auto* text = Child(box, "Text")->GetComponent<game::UIText>();
  auto* fill = Child(box, "Track/Fill")->GetComponent<engine::RectTransform>();
  struct Case {
    float clock;
    platform::SystemLanguage language;
    Medal medal;
    std::string text;
    float remaining;
  };
  using platform::SystemLanguage;
  const Case cases[] = {
      {0.5f, SystemLanguage::English, Medal::Gold, "Gold 01:07:000", (67.0f - 0.5f) / 67.0f},
      {30.0f, SystemLanguage::English, Medal::Gold, "Gold 01:07:000", (67.0f - 30.0f) / 67.0f},
      {68.0f, SystemLanguage::English, Medal::Silver, "Silver 01:11:000", (71.0f - 68.0f) / 4.0f},
      {74.0f, SystemLanguage::English, Medal::Bronze, "Bronze 01:17:000", (77.0f - 74.0f) / 6.0f},
      {74.0f, SystemLanguage::Japanese, Medal::Bronze, "銅メダル 01:17:000", (77.0f - 74.0f) / 6.0f},
      {78.0f, SystemLanguage::Japanese, Medal::None, "今回はメダルなし", 0.0f},
      {78.0f, SystemLanguage::English, Medal::None, "No medal this run", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    game::GamePlayerPrefs::SetLanauge(c.language);
    h.main()->totalTime = c.clock;
    h.Frame();
    EXPECT_TRUE(line->shown());
    EXPECT_EQ(line->medal(), c.medal);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_NEAR(line->remaining(), c.remaining, 0.01f);
    EXPECT_NEAR(fill->anchorMax.x, c.remaining, 0.01f) << "the bar's length";
  }
  game::GamePlayerPrefs::SetLanauge(SystemLanguage::English);
}

// A race that clears no missions has no medals to chase: a course that is not in the table (so the
// race has no record for it and the mission check finds none) shows no line, and the lap box closes up
// under the times.
TEST(MedalPace, NoLineWhereNoMissionsCount) {
  RaceHarness h;
  RaceHarness::RegisterCourse("TrackNoMedals01", *engine::Resources::LoadText("Courses/Track0001"));
  h.Start("TrackNoMedals01");
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1500));
  h.Frame();
  game::MedalPace* line = mowrace::test::LapBoxMedalLine(h);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->shown());
  EXPECT_FALSE(line->gameObject()->activeSelf());
  engine::GameObject* hud = h.main()->raceView->gameObject();
  EXPECT_FLOAT_EQ(Child(hud, "Time/Panel")->GetComponent<engine::RectTransform>()->sizeDelta.y, 330.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/MedalPace.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/raceplay/MedalRace.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using game::Medal;
using mowrace::test::Picture;
using mowrace::test::RaceHarness;

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("medalraceshots");
}

engine::PixelRect RectOf(engine::GameObject* line, const char* path) {
  return line->transform().Find(path)->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
}

// Pixels of `rect` (screen pixels from the top left) for which `kind` holds.
template <typename Kind>
int Count(const Picture& p, const engine::PixelRect& rect, Kind kind) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(rect.y));
       y < std::min(p.height, static_cast<int>(rect.y + rect.h)); ++y)
    for (int x = std::max(0, static_cast<int>(rect.x));
         x < std::min(p.width, static_cast<int>(rect.x + rect.w)); ++x)
      if (kind(p.At(x, y))) ++n;
  return n;
}

bool GoldTone(const std::uint8_t* p) {
  return p[0] > 210 && p[1] > 150 && p[1] < 225 && p[2] < 110;
}
bool SilverTone(const std::uint8_t* p) {
  return p[0] > 170 && p[2] > 190 && p[2] >= p[0] && std::abs(p[0] - p[1]) < 30;
}

// Draws the race of `h` with its clock at `clock` in `language` and checks the line `line` shows `want`:
// the medal in its tone, the letters in the medal's colour, the bar as long as what is left of it, and
// nothing of it below the lap box.
void CheckLine(RaceHarness& h, game::MedalPace* line, const std::string& name,
               platform::SystemLanguage language, float clock, Medal want,
               bool (*tone)(const std::uint8_t*)) {
  SCOPED_TRACE(name);
  game::GamePlayerPrefs::SetLanauge(language);
  h.main()->totalTime = clock;
  for (int i = 0; i < 3; ++i) h.Frame();
  ASSERT_EQ(line->medal(), want);
  const std::filesystem::path path = ShotDir() / ("medal_lapbox_" + name + ".png");
  ASSERT_TRUE(h.runtime().Screenshot(path.string()));
  const std::optional<Picture> shot = mowrace::test::LoadPicture(path);
  ASSERT_TRUE(shot.has_value());
  engine::GameObject* box = line->gameObject();
  const engine::PixelRect icon = RectOf(box, "Icon");
  const engine::PixelRect text = RectOf(box, "Text");
  const engine::PixelRect fill = RectOf(box, "Track/Fill");
  const engine::PixelRect track = RectOf(box, "Track");
  EXPECT_GT(Count(*shot, icon, tone), static_cast<int>(icon.w * icon.h / 6)) << "the medal";
  EXPECT_GT(Count(*shot, text, tone), 150) << "the letters in the medal's colour";
  EXPECT_GT(Count(*shot, fill, tone), static_cast<int>(fill.w * fill.h / 3)) << "the bar";
  EXPECT_NEAR(fill.w / track.w, line->remaining(), 0.03f);
  engine::PixelRect below = track;
  below.y += track.h + 6;
  below.h = 20;
  EXPECT_LT(Count(*shot, below, tone), 20) << "nothing below the lap box";
  game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
}

// The lap box in a window, in English at the start (gold in reach: a gold medal and the gold time in
// gold letters, a full bar) and in Japanese past the gold time (silver: a silver medal, silver letters,
// a bar three quarters long).
TEST(MedalPaceScreenshots, TheLapBoxShowsTheMedalInReach) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  h.Start(mowrace::test::TableCourseRace(1));
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1500));
  game::MedalPace* line = mowrace::test::LapBoxMedalLine(h);
  ASSERT_NE(line, nullptr);
  CheckLine(h, line, "en_gold", platform::SystemLanguage::English, 1.0f, Medal::Gold, GoldTone);
  CheckLine(h, line, "ja_silver", platform::SystemLanguage::Japanese, 68.0f, Medal::Silver, SilverTone);
}

// An event course's one-lap box carries the same line under its single time: course 10's missions are
// 29, 27 and 26 seconds, so 26.5 s into the run silver is still in reach.
TEST(MedalPaceScreenshots, TheOneLapBoxShowsItToo) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  h.Start(mowrace::test::TableCourseRace(10));
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1500));
  game::MedalPace* line = mowrace::test::LapBoxMedalLine(h, "Lap1Time");
  ASSERT_NE(line, nullptr);
  CheckLine(h, line, "en_one_lap_silver", platform::SystemLanguage::English, 26.5f, Medal::Silver,
            SilverTone);
}

}  // namespace

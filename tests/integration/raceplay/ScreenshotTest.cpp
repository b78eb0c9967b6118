#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/core/UIText.h"
#include "game/looks/RadialBlur.h"
#include "game/looks/SpeedLines.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceView.h"
#include "game/race/SpeedFeel.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::RaceHarness;

// A screenshot's RGBA pixels, rows from the top.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* PixelAt(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// Pixels of a 1280×720 frame, counted in a box given in fractions of the screen (origin top left).
int Count(const Shot& image, float x0, float y0, float x1, float y1,
          const std::function<bool(int r, int g, int b)>& test) {
  int n = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      const unsigned char* p = image.PixelAt(x, y);
      if (test(p[0], p[1], p[2])) ++n;
    }
  return n;
}

bool Yellow(int r, int g, int b) {
  return r > 200 && g > 170 && b < 110;
}
bool White(int r, int g, int b) {
  return r > 225 && g > 225 && b > 225;
}
bool Green(int r, int g, int b) {
  return g > 120 && g > r + 20 && g > b + 40;
}

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("raceshots");
}

Shot Shoot(RaceHarness& h, const std::string& name) {
  const std::filesystem::path path = ShotDir() / name;
  EXPECT_TRUE(h.runtime().Screenshot(path.string())) << path;
  Shot shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
  EXPECT_NE(data, nullptr) << path;
  if (data == nullptr) return {};
  shot.pixels.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
  stbi_image_free(data);
  return shot;
}

// Three moments of a race drawn by the GL renderer: the count-down, a boost in the middle of the race,
// and the goal. Each is checked for the parts of the screen the player reads.
TEST(RaceScreenshots, CountDownBoostAndGoal) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil(
      [&] {
        return h.controller() && h.controller()->raceView &&
               h.controller()->raceView->startText->text() == "3";
      },
      1500));
  for (int i = 0; i < 30; ++i) h.Frame();
  const Shot countdown = Shoot(h, "race_countdown.png");
  ASSERT_EQ(countdown.width, 1280);
  // The big "3" in the middle, the lap panel's white times top left, the lawn all over.
  EXPECT_GT(Count(countdown, 0.40f, 0.25f, 0.60f, 0.60f, Yellow), 2000);
  EXPECT_GT(Count(countdown, 0.02f, 0.04f, 0.28f, 0.32f, White), 1500);
  EXPECT_GT(Count(countdown, 0.0f, 0.3f, 1.0f, 1.0f, Green), 40000);

  ASSERT_TRUE(h.RunUntil([&] { return h.main()->raceState == game::Main::RaceState::Driving; }, 400));
  h.EngageAutopilot();
  for (int i = 0; i < 60 * 4; ++i) h.Frame();
  h.mower()->boostGrassCount = h.mower()->boostGrassMax;
  h.runtime().input().Enqueue(
      engine::InputEvent::Touch(engine::InputEvent::Type::PointerDown, 9, {640.0f, 110.0f}));
  h.Frame();
  h.runtime().input().Enqueue(
      engine::InputEvent::Touch(engine::InputEvent::Type::PointerUp, 9, {640.0f, 110.0f}));
  for (int i = 0; i < 12; ++i) h.Frame();
  auto* blur = engine::Camera::main()->gameObject()->GetComponent<game::RadialBlur>();
  ASSERT_NE(blur, nullptr);
  EXPECT_TRUE(blur->enabled());
  EXPECT_GT(blur->tension, 0.0f);
  // The boost is felt: the speed lines are out and the view has begun to widen.
  auto* lines = engine::Camera::main()->gameObject()->GetComponent<game::SpeedLines>();
  ASSERT_NE(lines, nullptr);
  EXPECT_GT(lines->strength(), 0.2f);
  EXPECT_GT(engine::Camera::main()->fieldOfView, game::SpeedFeel::BASE_FOV + 2.0f);
  const Shot boost = Shoot(h, "race_boost.png");
  // The current lap's time in yellow, the score panel at the top, no count-down any more.
  EXPECT_GT(Count(boost, 0.02f, 0.04f, 0.28f, 0.12f, Yellow), 300);
  EXPECT_GT(Count(boost, 0.38f, 0.02f, 0.62f, 0.13f, White), 500);
  EXPECT_LT(Count(boost, 0.40f, 0.25f, 0.60f, 0.60f, Yellow), 2000);

  // The goal itself: the checkpoints of the laps are taken as passed (the flows are raced in full by the
  // headless tests), and the next frame the race sees the goal.
  h.main()->lapRecords = {24.0f, 23.5f, 23.2f};
  h.main()->point->passedGoal = true;
  ASSERT_TRUE(h.RunUntil([&] { return h.controller()->endStarted(); }, 10));
  for (int i = 0; i < 55; ++i) h.Frame();
  const Shot goal = Shoot(h, "race_goal.png");
  // "GOAL!" fills the middle.
  EXPECT_GT(Count(goal, 0.25f, 0.2f, 0.75f, 0.6f, Yellow), 8000);
}

}  // namespace

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/app/GameRuntime.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

// The RGBA pixels of the frame just drawn, rows from the top.
std::vector<unsigned char> Pixels(mowrace::test::RaceHarness& h, const std::filesystem::path& path) {
  EXPECT_TRUE(h.runtime().Screenshot(path.string())) << path;
  int w = 0, hgt = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &hgt, &channels, 4);
  if (data == nullptr) return {};
  std::vector<unsigned char> out(data, data + static_cast<size_t>(w) * hgt * 4);
  stbi_image_free(data);
  return out;
}

using mowrace::test::RaceHarness;

void NoDownloadNoUpload() {
  game::GamePlayerPrefs::SetGhostOption(0);  // the ghost is handed over below, nothing is downloaded
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
}

// The autopilot's first seconds on the course are recorded headless; then a windowed race gets that run
// as its ghost while nobody steers the player's mower, so the translucent ghost is seen on its own line.
TEST(RaceScreenshots, GhostDrivesItsRecordedLine) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  std::vector<game::ReplayData> run;
  {
    RaceHarness recorder;
    NoDownloadNoUpload();
    recorder.Start(RaceHarness::GhostCourseRace("Track0001", "TrackGhost01"));
    ASSERT_TRUE(recorder.RunUntil(
        [&] { return recorder.main() && recorder.main()->raceState == game::Main::RaceState::Driving; },
        1200));
    recorder.EngageAutopilot();
    for (int i = 0; i < 60 * 6; ++i) recorder.Frame();
    run = game::ReplayManager::Instance().recordDataList;
    recorder.DisengageAutopilot();
  }
  ASSERT_GT(run.size(), 20u);

  RaceHarness h(true);
  NoDownloadNoUpload();
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackGhost01"));
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, 1500));
  game::ReplayMower* ghost = h.ghost();
  ASSERT_NE(ghost, nullptr);
  game::ReplayManager::Instance().Init(h.mower(), ghost, &run);
  ASSERT_TRUE(game::ReplayManager::Instance().existRecord);
  ASSERT_TRUE(h.RunUntil([&] { return h.main()->raceState == game::Main::RaceState::Driving; }, 400));
  const glm::vec3 start = h.mower()->transform().position();
  for (int i = 0; i < 60 * 2 + 30; ++i) h.Frame();

  EXPECT_TRUE(ghost->gameObject()->activeInHierarchy());
  const glm::vec3 at = ghost->transform().position();
  EXPECT_GT(glm::distance(at, start), 3.0f);  // it has left the start line
  const glm::vec3 onScreen = engine::Camera::main()->WorldToScreenPoint(at);
  EXPECT_GT(onScreen.z, 0.0f);  // in front of the race camera
  EXPECT_GT(onScreen.x, 0.0f);
  EXPECT_LT(onScreen.x, 1280.0f);
  EXPECT_GT(onScreen.y, 0.0f);
  EXPECT_LT(onScreen.y, 720.0f);

  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path path =
      (dir ? std::filesystem::path(dir) : mowrace::test::MakeTempDir("raceshots")) / "race_ghost.png";
  EXPECT_TRUE(h.runtime().Screenshot(path.string())) << path;

  // The same frame drawn again without the ghost: the pixels around the ghost's place on screen are the
  // ghost's own, so they change, and most of the rest of the frame does not.
  engine::Time::setTimeScale(0.0f);
  h.Frame();
  const std::vector<unsigned char> with = Pixels(h, path);
  ghost->gameObject()->SetActive(false);
  h.Frame();
  const std::vector<unsigned char> without = Pixels(h, path.string() + ".hidden.png");
  engine::Time::setTimeScale(1.0f);
  ASSERT_EQ(with.size(), without.size());
  ASSERT_EQ(with.size(), 1280u * 720u * 4u);
  const int cx = static_cast<int>(onScreen.x);
  const int cy = 720 - static_cast<int>(onScreen.y);
  int near = 0;
  int far = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
      const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                    std::abs(with[i + 2] - without[i + 2]);
      if (d < 24) continue;
      if (std::abs(x - cx) < 90 && std::abs(y - cy) < 90)
        ++near;
      else
        ++far;
    }
  EXPECT_GT(near, 300);
  EXPECT_LT(far, near);
}

}  // namespace

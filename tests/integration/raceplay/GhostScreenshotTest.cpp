#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/app/GameRuntime.h"
#include "game/race/Main.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::RaceHarness;

void NoDownloadNoUpload() {
  game::GamePlayerPrefs::SetGhostOption(0);  // the ghost is handed over below, nothing is downloaded
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
}

// The autopilot's first seconds on the course are recorded headless; then a windowed race gets that run
// as its ghost while nobody steers the player's mower, so the translucent ghost is seen on its own line.
TEST(RaceScreenshots, GhostDrivesItsRecordedLine) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (Xvfb)";
  std::vector<game::ReplayData> run;
  {
    RaceHarness recorder;
    NoDownloadNoUpload();
    recorder.Start(RaceHarness::GhostCourseRace("Track0001", "TrackGhost01"));
    ASSERT_TRUE(recorder.RunUntil(
        [&] { return recorder.main() && recorder.main()->raceState == game::Main::RaceState::Driving; }, 1200));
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
}

}  // namespace

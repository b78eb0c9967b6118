#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/Main.h"
#include "game/race/RaceScene.h"
#include "game/replay/ReplayPath.h"
#include "sim/course/CourseFile.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using mowrace::test::RaceHarness;

bool Driving(RaceHarness& h) {
  return h.main() && h.main()->raceState == game::Main::RaceState::Driving;
}

// The autopilot drives the course once while the recorder samples it; a retry of the same race then
// gets that run as its ghost, and the ghost retraces the recorded positions frame by frame.
TEST(GhostRace, GhostFollowsTheAutopilotsRecordedRun) {
  RaceHarness h;
  game::GamePlayerPrefs::SetGhostOption(0);  // nothing to download: the ghost is given below
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
  h.Start(RaceHarness::GhostCourseRace("Track0010", "TrackGhost10"));
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 1200));
  EXPECT_FALSE(h.ghost()->gameObject()->activeSelf());  // no run was loaded
  h.EngageAutopilot();
  game::ReplayManager& replay = game::ReplayManager::Instance();
  // Each sample holds the mower's heading and status bits of the frame it was taken in.
  size_t sampled = replay.recordDataList.size();
  int statusSeen = 0;
  float minYaw = 360.0f, maxYaw = -360.0f;
  for (int frame = 0; frame < 60 * 120 && !h.controller()->endStarted(); ++frame) {
    h.Frame();
    if (replay.recordDataList.size() == sampled) continue;
    sampled = replay.recordDataList.size();
    const game::ReplayData& last = replay.recordDataList.back();
    ASSERT_NEAR(last.angleY, h.mower()->GetAngleY(), 1e-4f) << "sample " << sampled;
    ASSERT_EQ(last.status, h.mower()->status()) << "sample " << sampled;
    statusSeen |= last.status;
    minYaw = std::min(minYaw, last.angleY);
    maxYaw = std::max(maxYaw, last.angleY);
  }
  ASSERT_TRUE(h.controller()->endStarted());
  EXPECT_GT(maxYaw - minYaw, 90.0f) << "the course turns, and so does the recorded heading";
  EXPECT_NE(statusSeen, 0) << "the autopilot boosts or drifts somewhere on the course";
  const std::vector<game::ReplayData> run = replay.recordDataList;
  ASSERT_GT(run.size(), 50u);
  for (size_t i = 0; i < run.size(); ++i) EXPECT_EQ(run[i].frame, static_cast<int>(11 * (i + 1)));
  // The text that would be uploaded reads back to the same samples, bit for bit.
  const auto back = game::ReplayJson::Read(replay.GetRecordJson());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, run);

  auto first = h.scene();
  h.DisengageAutopilot();
  first->Retry();
  ASSERT_TRUE(h.RunUntil(
      [&] { return h.scene() != first && h.controller() && h.controller()->setupFinished(); }, 1500));
  game::ReplayMower* ghost = h.ghost();
  replay.Init(h.mower(), ghost, &run);
  ASSERT_TRUE(replay.existRecord);
  EXPECT_TRUE(ghost->gameObject()->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 6 * 60));
  // Both stand on the start line: the ghost is faded so the player sees their own mower, and it is clear
  // again once it has driven off while the player waits. Its material is its own.
  h.Frame();
  EXPECT_FLOAT_EQ(ghost->opacity(), game::ReplayMower::NEAR_OPACITY);
  const auto shared = engine::Resources::Load<engine::Material>(game::ReplayMower::MATERIAL_ASSET);
  ASSERT_TRUE(ghost->GhostMaterial() && shared);
  EXPECT_NEAR(ghost->GhostMaterial()->color.w, shared->color.w * game::ReplayMower::NEAR_OPACITY, 1e-6f);
  ASSERT_TRUE(h.RunUntil(
      [&] {
        const glm::vec3 apart = ghost->transform().position() - h.mower()->transform().position();
        return glm::length(glm::vec2(apart.x, apart.z)) > game::ReplayMower::CLEAR_DISTANCE;
      },
      60 * 10));
  EXPECT_FLOAT_EQ(ghost->opacity(), 1.0f);
  EXPECT_FLOAT_EQ(ghost->GhostMaterial()->color.w, shared->color.w);
  h.EngageAutopilot();
  game::ReplayPath expected;
  expected.Set(run);
  int checked = 0;
  for (int frame = 0; frame < 60 * 20 && h.main()->playing; ++frame) {
    h.Frame();
    const glm::vec3 want = expected.Sample(h.main()->totalTime).position;
    const glm::vec3 got = ghost->transform().position();
    ASSERT_NEAR(got.x, want.x, 1e-4f);
    ASSERT_NEAR(got.z, want.z, 1e-4f);
    ++checked;
  }
  EXPECT_GT(checked, 600);
  // The ghost retraces the run it was given: half-way it is where the first run was then.
  const game::ReplayData& mid = run[run.size() / 2];
  game::ReplayPath again;
  again.Set(run);
  const glm::vec3 atMid = again.Sample(mid.time).position;
  EXPECT_NEAR(atMid.x, mid.pos.x, 1e-4f);
  EXPECT_NEAR(atMid.z, mid.pos.z, 1e-4f);
}

}  // namespace

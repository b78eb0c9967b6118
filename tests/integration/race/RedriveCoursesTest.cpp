#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "sim/contract/ServerContract.h"
#include "sim/race/RaceBook.h"
#include "sim/race/Redrive.h"
#include "sim/race/RunCheck.h"
#include "tests/support/TestPaths.h"

namespace {

// The game's race and the server's re-drive run the same motion model, field and lap rule: every time
// attack the autopilot drives in the game, at 60 and at 45 frames a second, finishes again from its
// recorded inputs alone, with its claimed time inside the fixed-step clock's slack.
TEST(RedriveCourses, EveryShippedCourseDrivenByTheAutopilotIsDrivenAlikeAgain) {
  const sim::RaceBook book = sim::RaceBook::Load(mowrace::test::AssetDir());
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  for (const float frameTime : {1.0f / 60.0f, 1.0f / 45.0f})
    for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList) {
      game::AutopilotOptions options;
      options.frameTime = frameTime;
      const game::AutopilotResult run = game::RunAutopilot(course.sceneName, options);
      ASSERT_TRUE(run.finished) << course.sceneName << ": " << run.error;
      // A cut-all race has no laps and uploads no record.
      if (run.cutAll) continue;
      std::string error;
      const auto inputs =
          sim::InputRecord::Read(run.inputJson, game::contract::limit::kMaxInputSteps, &error);
      ASSERT_TRUE(inputs) << course.sceneName << ": " << error;
      const sim::RaceSetup* setup = book.Find(course.sceneName);
      ASSERT_NE(setup, nullptr) << course.sceneName;
      const sim::RedriveResult again = sim::Redrive(*setup, inputs->tuning, *inputs);
      ASSERT_TRUE(again.finished) << course.sceneName;
      EXPECT_EQ(again.lapSteps.size(), static_cast<size_t>(run.laps)) << course.sceneName;
      const auto claimed = static_cast<int64_t>(run.total * 1000.0f);
      const sim::RunCheck check = sim::RunCheck::Judge(again, setup->laps, claimed);
      EXPECT_TRUE(check.verified) << course.sceneName << ": " << check.reason;
    }
  game::DataManager::ResetInstance();
}

}  // namespace

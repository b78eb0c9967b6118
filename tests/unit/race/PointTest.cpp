#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/course/BoxZone.h"
#include "game/mower/LawnMower.h"
#include "game/race/Point.h"

namespace {

// Four zones along the x axis: goal at 0..2, then checkpoints at 10..12, 20..22 and 30..32.
class PointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("Point", nullptr, &engine.baseScene());
    point = root->AddComponent<game::Point>();
    point->goal = Zone(root, 1.0f);
    point->point0 = Zone(root, 11.0f);
    point->point1 = Zone(root, 21.0f);
    point->point2 = Zone(root, 31.0f);
    mower = engine::GameObject::Create("LawnMower", nullptr, &engine.baseScene())
                ->AddComponent<game::LawnMower>();
    point->mower = mower;
    point->onPass = [this](int lap) { passes.push_back(lap); };
  }
  game::BoxZone* Zone(engine::GameObject* root, float x) {
    engine::GameObject* o = engine::GameObject::Create("Zone", root);
    o->transform().setPosition(glm::vec3(x, 0.5f, 0.0f));
    auto* zone = o->AddComponent<game::BoxZone>();
    zone->size = glm::vec3(2.0f, 3.0f, 4.0f);
    return zone;
  }
  // One fixed step of the mower that leaves it at x.
  void At(float x) {
    mower->transform().setPosition(glm::vec3(x, 0.0f, 0.0f));
    point->Check();
  }
  void Visit(std::initializer_list<float> xs) {
    for (float x : xs) At(x);
  }

  engine::Engine engine;
  game::Point* point = nullptr;
  game::LawnMower* mower = nullptr;
  std::vector<int> passes;
};

constexpr float GOAL = 1.0f, P0 = 11.0f, P1 = 21.0f, P2 = 31.0f, AWAY = 50.0f;

TEST_F(PointTest, StartingInTheGoalCountsNothingUntilTheCheckpointsArePassed) {
  point->maxLap = 3;
  point->Init();
  Visit({GOAL, GOAL, GOAL, AWAY});
  EXPECT_TRUE(passes.empty());
  Visit({P0, P1, P2, GOAL});
  EXPECT_TRUE(passes.empty());  // the lap is counted in the step after the goal
  At(AWAY);
  EXPECT_EQ(passes, std::vector<int>{0});
  EXPECT_EQ(point->currentLap, 1);
}

TEST_F(PointTest, OnlyTheZoneThatIsDueCounts) {
  point->maxLap = 1;
  point->Init();
  At(AWAY);
  // P1 comes too early, P0 counts, and then P2 and the goal are ignored because point1 is due. The
  // next sequence therefore completes the lap without visiting P0 again.
  Visit({P1, P0, P2, GOAL, AWAY});  // point1 before point0: point0 counts, the rest was early
  EXPECT_TRUE(passes.empty());
  Visit({P1, P2, GOAL, AWAY});
  EXPECT_EQ(passes, std::vector<int>{0});
  EXPECT_TRUE(point->passedGoal);
}

TEST_F(PointTest, ThreeLapsCallOnPassWithEachLapThenPassTheGoal) {
  point->maxLap = 3;
  point->Init();
  At(AWAY);
  // The P0 frame of the next lap both reports the finished lap and passes point0. The third lap
  // has no such frame yet, so only 0 and 1 have been recorded here.
  for (int lap = 0; lap < 3; ++lap) Visit({P0, P1, P2, GOAL});
  EXPECT_EQ(passes, (std::vector<int>{0, 1}));
  EXPECT_FALSE(point->passedGoal);
  At(AWAY);
  EXPECT_EQ(passes, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(point->passedGoal);
  // A further full round after the last lap must add nothing.
  Visit({P0, P1, P2, GOAL, AWAY});
  EXPECT_EQ(passes.size(), 3u);
}

TEST_F(PointTest, AZoneCrossedBetweenTwoStepsIsNotPassed) {
  point->maxLap = 1;
  point->Init();
  Visit({AWAY, 9.9f, 12.1f, P1, P2, GOAL, AWAY});
  EXPECT_TRUE(passes.empty());
  Visit({12.0f, P1, P2, GOAL, AWAY});  // on the surface counts as inside
  EXPECT_EQ(passes, std::vector<int>{0});
}

TEST_F(PointTest, NoLapsToDriveEndsAtOnceAndAMissingZoneNeverPasses) {
  point->maxLap = 0;
  point->Init();
  EXPECT_FALSE(point->passedGoal);
  At(AWAY);
  EXPECT_TRUE(point->passedGoal);

  point->maxLap = 1;
  point->point1 = nullptr;
  // Init also clears passedGoal, which the first half of this test left true.
  point->Init();
  EXPECT_FALSE(point->passedGoal);
  // With point1 missing, progress stops after point0, so even a second round through the other
  // zones completes no lap.
  Visit({P0, P1, P2, GOAL, AWAY, P1, P2, GOAL, AWAY});
  EXPECT_TRUE(passes.empty());
}

}  // namespace

namespace {

// The count follows the mower's own steps: a mower driven through the zones by its motion model is
// seen after each step, with no frame in between.
TEST_F(PointTest, TheMowersStepsAreWhatTheZonesAreTestedAfter) {
  point->maxLap = 1;
  mower->Setup(game::LawnMowerData{}, game::TuningLevels::Initial(), false, false);
  mower->PlaceAtStart(glm::vec3(AWAY, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  point->Init();
  mower->Go();
  for (float x : {P0, P1, P2, GOAL}) {
    mower->transform().setPosition(glm::vec3(x, 0.0f, 0.0f));
    mower->FixedStep(0.02f);
  }
  EXPECT_TRUE(passes.empty());
  mower->FixedStep(0.02f);
  EXPECT_EQ(passes, std::vector<int>{0});
  EXPECT_TRUE(point->passedGoal);
}

}  // namespace

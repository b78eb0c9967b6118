/*
 * Drives the race component through whole engine frames and checks when a race ends and what its
 * clocks show. The clocks need both the ready flag, set by the fixture, and a call to StartRace.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/race/Main.h"

namespace {

class MainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = engine::GameObject::Create("Main", nullptr, &engine.baseScene())->AddComponent<game::Main>();
    main->ready = true;  // as after Init: the per-frame clocks run
  }
  void Frames(int n) {
    // A quarter second is exact in binary floating point, so sums of frames carry no rounding
    // error.
    for (int i = 0; i < n; ++i) engine.Frame(0.25f);
  }
  engine::Engine engine;
  game::Main* main = nullptr;
};

TEST_F(MainTest, ACutAllCourseWithNoGrassEndsOnTheFirstRunningFrame) {
  main->gameType = game::Main::GameType::CutAll;
  main->time = 120.0f;
  main->StartRace();
  Frames(1);
  EXPECT_FALSE(main->playing);
  // The frame that ends the race still uses up its time: 120 - 0.25 = 119.75.
  EXPECT_FLOAT_EQ(main->time, 119.75f);
}

TEST_F(MainTest, ACutAllRaceEndsWhenTheTimeRunsOutAndTheClockStopsAtZero) {
  main->gameType = game::Main::GameType::CutAll;
  main->scoreMax = 10;
  // Two frames leave about 0.1 s; the third would reach -0.15, so the clock has to be held at
  // zero.
  main->time = 0.6f;
  main->StartRace();
  Frames(2);
  EXPECT_TRUE(main->playing);
  Frames(1);
  EXPECT_FALSE(main->playing);
  EXPECT_EQ(main->time, 0.0f);
  Frames(2);
  EXPECT_EQ(main->time, 0.0f);
}

TEST_F(MainTest, LapTimesComeFromTheLapClockAndTheResultIsTheirSum) {
  main->gameType = game::Main::GameType::TimeAttack;
  Frames(2);  // waiting for the start: no clock runs
  EXPECT_EQ(main->totalTime, 0.0f);
  main->StartRace();
  // Four, two and three frames of 0.25 s give laps of 1.0, 0.5 and 0.75 s, 2.25 in total. The
  // frame count of 9 leaves out the two frames before the start.
  Frames(4);
  main->OnPass(0);
  Frames(2);
  main->OnPass(1);
  Frames(3);
  main->OnPass(2);
  EXPECT_FLOAT_EQ(main->lapRecords[0], 1.0f);
  EXPECT_FLOAT_EQ(main->lapRecords[1], 0.5f);
  EXPECT_FLOAT_EQ(main->lapRecords[2], 0.75f);
  EXPECT_FLOAT_EQ(main->LapTotal(), 2.25f);
  EXPECT_EQ(main->time, 0.0f);
  EXPECT_EQ(main->frameCount, 9);
  main->AddScore();
  main->AddScore();
  EXPECT_EQ(main->score, 2);
}

}  // namespace

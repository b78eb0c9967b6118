#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <utility>

#include "game/mower/EmitterState.h"
#include "tests/unit/mower/MowerFixture.h"

namespace mowertest {
namespace {

using Cells = std::set<std::pair<int, int>>;

std::vector<std::string> Lawn(int w, int h, char c = '.') {
  return std::vector<std::string>(h, std::string(w, c));
}

class Collide : public MowerFixture {
 protected:
  void SetUp() override {
    MowerFixture::SetUp();
    mower->isStop = false;
  }
  Cells CutCells() const {
    Cells cut;
    for (int z = 0; z < stage->height; ++z)
      for (int x = 0; x < stage->width; ++x)
        if (!Cell(x, z)->IsActive()) cut.insert({x, z});
    return cut;
  }
};

struct FootprintCase {
  const char* name;
  glm::vec3 position;
  float yaw;
  Cells cut;
  int bareCells;
};

class Footprint : public Collide, public ::testing::WithParamInterface<FootprintCase> {};

// The mower's box is 0.7 wide and 0.75 long; its world bounds decide the rectangle of cells, whose
// corners are truncated toward zero.
TEST_P(Footprint, ExaminesEveryCellOfTheTruncatedRectangle) {
  const FootprintCase& c = GetParam();
  MakeField(Lawn(8, 8));
  Place(c.position, c.yaw);
  mower->regist = 1.0f;
  mower->Collide();
  EXPECT_EQ(CutCells(), c.cut);
  float expected = 1.0f;
  for (size_t i = 0; i < c.cut.size(); ++i) expected *= record.GRASS_BRAKE_COEFF;
  for (int i = 0; i < c.bareCells; ++i) expected *= record.REGIST_GROUND;
  EXPECT_FLOAT_EQ(mower->regist, expected);
  EXPECT_EQ((mower->status() & game::LawnMower::STATUS_GROUND) != 0, c.bareCells > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Footprint,
    ::testing::Values(FootprintCase{"InsideOneCell", {5.5f, 0, 5.5f}, 0.0f, {{5, 5}}, 0},
                      FootprintCase{"OnACorner", {5.0f, 0, 5.0f}, 0.0f, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 0},
                      FootprintCase{"HeadingAlongX", {5.5f, 0, 5.0f}, 90.0f, {{5, 4}, {5, 5}}, 0},
                      // Between −1 and 0 a coordinate truncates to 0: the first column stands in.
                      FootprintCase{"JustOutsideTheLowEdge", {-0.5f, 0, 5.5f}, 0.0f, {{0, 5}}, 0},
                      FootprintCase{"PartlyOutsideTheLowEdge", {-1.2f, 0, 5.5f}, 0.0f, {{0, 5}}, 1},
                      FootprintCase{"PartlyOutsideTheHighEdge", {5.5f, 0, 8.0f}, 0.0f, {{5, 7}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The footprint is the bounds of the body box as it is turned by the steering, not of the mower's heading
// alone: a body steered 45° covers a cell to each side of the one it sits in.
TEST_F(Collide, TheSteeredBodyWidensTheFootprint) {
  MakeField(Lawn(8, 8));
  Place({5.5f, 0, 5.5f}, 0.0f);
  mower->bodyTransform->transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  mower->Collide();
  Cells expected;
  for (int z = 4; z <= 6; ++z)
    for (int x = 4; x <= 6; ++x) expected.insert({x, z});
  EXPECT_EQ(CutCells(), expected);
}

TEST_F(Collide, ResistancesMultiplyAndCutGrassNoLongerSlows) {
  MakeField(Lawn(8, 8));
  Place({5.0f, 0, 5.0f}, 0.0f);
  mower->regist = 1.0f;
  mower->Collide();
  EXPECT_FLOAT_EQ(mower->regist, 0.95f * 0.95f * 0.95f * 0.95f);
  mower->regist = 1.0f;
  mower->Collide();
  EXPECT_FLOAT_EQ(mower->regist, 1.0f);
}

struct ScoreCase {
  const char* name;
  bool stopped;
  bool withMain;
  int score;
};

class Scoring : public Collide, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Scoring, CutsAlwaysButScoresOnlyForTheRunningPlayer) {
  MakeField(Lawn(8, 8));
  Place({5.0f, 0, 5.0f}, 0.0f);
  mower->isStop = GetParam().stopped;
  if (!GetParam().withMain) main->SetMower(nullptr);
  mower->Collide();
  EXPECT_EQ(CutCells().size(), 4u);
  EXPECT_EQ(main->score, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(Who, Scoring,
                         ::testing::Values(ScoreCase{"Player", false, true, 4},
                                           ScoreCase{"Halted", true, true, 0},
                                           ScoreCase{"Opponent", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ObstacleCase {
  const char* name;
  std::vector<std::string> field;
  glm::vec3 position;
  glm::vec3 hit;
};

class Obstacles : public Collide, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacles, TheLastFenceExaminedThrowsTheMowerBack) {
  const ObstacleCase& c = GetParam();
  MakeField(c.field);
  Place(c.position, 0.0f);
  mower->speed = 6.0f;
  Step();
  ASSERT_TRUE(mower->touchObstacle);
  EXPECT_EQ(mower->hitPos, c.hit);
  const glm::vec3 push = glm::normalize(c.position - c.hit);
  EXPECT_NEAR(glm::length(mower->pushDirection - push), 0.0f, 1e-5f);
  // Thrown to 1.5 units from the fence's centre; the motion into the fence is lost and the motion along
  // it kept (plus one step's throttle, times the grass it cut), then moved on along its own heading.
  const glm::vec3 heading(0.0f, 0.0f, 1.0f);
  const float into = std::min(0.0f, glm::dot(heading, push));
  const float slid = 6.0f * std::sqrt(1.0f - into * into);
  const float speed = std::min(slid + record.SPEED_ADD, record.SPEED_MAX) * mower->regist;
  EXPECT_FLOAT_EQ(mower->speed, speed);
  const glm::vec3 expected = c.hit + push * 1.5f + heading * (0.02f * speed);
  EXPECT_NEAR(glm::length(mower->transform().position() - expected), 0.0f, 1e-4f);
}

// Rows are drawn north first; the mower's cells are x 4..5 and z 4..5 at (5, 5), x 4..5 and z 5 at (5, 5.5).
INSTANTIATE_TEST_SUITE_P(Fences, Obstacles,
                         ::testing::Values(ObstacleCase{"SameRowHighestXWins",
                                                        {"........", "........", "....##..", "........",
                                                         "........", "........", "........", "........"},
                                                        {5.0f, 0, 5.5f},
                                                        {5.5f, 0, 5.5f}},
                                           ObstacleCase{"HighestRowWins",
                                                        {"........", "........", "....#...", ".....#..",
                                                         "........", "........", "........", "........"},
                                                        {5.0f, 0, 5.0f},
                                                        {4.5f, 0, 5.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mower grazing a fence slides along it; it is never held against the fence rolling backwards.
TEST_F(Collide, AGlancingFenceHitSlidesAlongTheFence) {
  std::vector<std::string> rows(30, std::string(12, '.'));
  for (auto& row : rows) row[7] = '#';
  MakeField(rows);
  Place({6.2f, 0, 2.0f}, 12.0f);
  mower->speed = 6.0f;
  int backwards = 0;
  bool touched = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    touched = touched || mower->touchObstacle;
    if (mower->speed < 0.0f) ++backwards;
  }
  EXPECT_TRUE(touched);
  EXPECT_EQ(backwards, 0);
  EXPECT_GT(mower->transform().position().z, 8.0f);
}

TEST_F(Collide, BoostGrassIsIgnoredWhileABoostRuns) {
  MakeField(Lawn(8, 40, 'B'));
  Place({4.0f, 0, 2.0f}, 0.0f);
  Step();
  ASSERT_TRUE(mower->isAccel);
  EXPECT_NEAR(mower->boostTime, 0.98f, 1e-6f);
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_NEAR(mower->boostTime, 0.8f, 1e-5f);
  EXPECT_EQ(static_cast<game::EmitterState&>(*mower->boostEffect).playCount, 1);
  // Boost grass is never used up: it stays for the next lap.
  EXPECT_TRUE(Cell(4, 2)->IsActive());
}

struct EnergyCase {
  bool stopped;
  int gauge;
};

class EnergyGrass : public Collide, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(EnergyGrass, FillsTheWholeGaugeOnlyWhileRunning) {
  MakeField({"........", "........", "....E...", "........", "........", "........", "........", "........"});
  Place({4.5f, 0, 5.5f}, 0.0f);
  mower->isStop = GetParam().stopped;
  mower->boostGrassCount = 10;
  mower->Collide();
  EXPECT_EQ(mower->boostGrassCount, GetParam().gauge);
  EXPECT_TRUE(Cell(4, 5)->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Gauge, EnergyGrass,
                         ::testing::Values(EnergyCase{false, 1000}, EnergyCase{true, 10}));

TEST_F(Collide, BareGroundRaisesBrownDustThrottledByTheCounter) {
  MakeField(Lawn(8, 8, '_'));
  Place({5.0f, 0, 5.0f}, 0.0f);
  auto& dust = static_cast<game::EmitterState&>(*mower->dustEffect0);
  mower->Collide();
  EXPECT_EQ(dust.startColor, game::LawnMower::BROWN);
  EXPECT_EQ(static_cast<game::EmitterState&>(*mower->dustEffect1).startColor, game::LawnMower::BROWN);
  EXPECT_EQ(dust.playCount, 1);  // the first bare cell plays at once, the next three wait their turn
  for (int i = 0; i < 50; ++i) mower->Collide();
  // 204 calls; after each play the next comes 8 to 13 calls later.
  EXPECT_GE(dust.playCount, 204 / 13);
  EXPECT_LE(dust.playCount, 1 + 203 / 8);
}

}  // namespace
}  // namespace mowertest

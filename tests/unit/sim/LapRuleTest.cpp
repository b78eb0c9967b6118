#include <gtest/gtest.h>

#include <vector>

#include "sim/race/LapRule.h"

namespace {

// Four zones along x, as the course builder lays them over cells: checkpoints at 10, 20, 30, goal at 0.
sim::LapRule Rule(int laps) {
  sim::LapRule rule;
  auto zone = [](int x) { return sim::ZoneBox::FromCells({x, -2, x + 1, 2}); };
  rule.zones = {zone(10), zone(20), zone(30), zone(0)};
  rule.maxLap = laps;
  rule.Init();
  return rule;
}

std::vector<sim::LapRule::Event> Drive(sim::LapRule& rule, std::initializer_list<float> xs) {
  std::vector<sim::LapRule::Event> events;
  for (float x : xs) events.push_back(rule.Step({x, 0.0f, 0.5f}));
  return events;
}

using E = sim::LapRule::Event;

TEST(LapRule, ALapIsTheThreeCheckpointsThenTheGoalAndCountsOneStepLater) {
  sim::LapRule rule = Rule(2);
  EXPECT_EQ(Drive(rule, {0.5f, 10.5f, 20.5f, 30.5f, 0.5f}),
            (std::vector<E>{E::None, E::None, E::None, E::None, E::None}));
  EXPECT_EQ(Drive(rule, {50.0f}), std::vector<E>{E::Lap});
  EXPECT_EQ(rule.passedLap(), 0);
  EXPECT_EQ(Drive(rule, {10.5f, 20.5f, 30.5f, 0.5f, 0.5f}),
            (std::vector<E>{E::None, E::None, E::None, E::None, E::Finish}));
  EXPECT_TRUE(rule.finished());
  EXPECT_EQ(Drive(rule, {10.5f}), std::vector<E>{E::None});
}

TEST(LapRule, OnlyTheDueZoneCountsAndAZoneSeenCountsOnce) {
  sim::LapRule rule = Rule(1);
  // Goal and point1 before point0 count nothing; point0 twice in a row moves on to point1 once.
  Drive(rule, {0.5f, 20.5f, 10.5f, 10.5f, 30.5f, 0.5f});
  EXPECT_EQ(rule.zonesSeen(), 1);
  Drive(rule, {20.5f, 30.5f, 0.5f});
  EXPECT_EQ(Drive(rule, {0.5f}), std::vector<E>{E::Finish});
  EXPECT_EQ(rule.currentLap(), 1);
}

TEST(LapRule, EachStepNamesTheZoneItSawWithItsLap) {
  sim::LapRule rule = Rule(2);
  std::vector<std::pair<int, int>> seen;  // lap, zone
  for (float x : {0.5f, 10.5f, 10.5f, 20.5f, 30.5f, 0.5f, 50.0f, 10.5f, 20.5f, 30.5f, 0.5f, 0.5f}) {
    rule.Step({x, 0.0f, 0.5f});
    if (rule.seenZone() >= 0) seen.emplace_back(rule.currentLap(), rule.seenZone());
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST(LapRule, ZoneBoxesHoldTheirCellsAndTheirEdges) {
  const sim::ZoneBox box = sim::ZoneBox::FromCells({3, 4, 5, 6});
  EXPECT_TRUE(box.Contains({3.0f, 0.0f, 4.0f}));
  EXPECT_TRUE(box.Contains({6.0f, 0.0f, 7.0f}));
  EXPECT_FALSE(box.Contains({6.01f, 0.0f, 5.0f}));
  EXPECT_FALSE(box.Contains({4.0f, 0.0f, 3.99f}));
  EXPECT_FALSE(box.Contains({4.0f, 2.5f, 5.0f}));
}

}  // namespace

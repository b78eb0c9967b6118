#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/race/Medals.h"

namespace {

using game::Medal;
using game::MedalTargets;
namespace Medals = game::Medals;

std::optional<float> S(float seconds) {
  return seconds;
}

// Which mission time each medal reads, for every number of targets a course may have.
TEST(Medals, MissionTimesReadAsGoldSilverBronze) {
  struct Case {
    const char* what;
    std::vector<int> times;
    std::optional<float> gold, silver, bronze;
  };
  const Case cases[] = {
      {"three, as the courses have them", {77, 71, 67}, S(67), S(71), S(77)},
      {"three in any order", {71, 67, 77}, S(67), S(71), S(77)},
      {"two: gold and silver", {90, 80}, S(80), S(90), std::nullopt},
      {"one: gold only", {40}, S(40), std::nullopt, std::nullopt},
      {"none", {}, std::nullopt, std::nullopt, std::nullopt},
      {"equal times count once", {70, 70, 60}, S(60), S(70), std::nullopt},
      {"four: the middle one is silver", {60, 65, 70, 80}, S(60), S(65), S(80)},
      {"five: the middle one is silver", {60, 65, 70, 75, 80}, S(60), S(70), S(80)},
  };
  for (const Case& c : cases) {
    const MedalTargets t = Medals::FromTimes(c.times);
    EXPECT_EQ(t.Of(Medal::Gold), c.gold) << c.what;
    EXPECT_EQ(t.Of(Medal::Silver), c.silver) << c.what;
    EXPECT_EQ(t.Of(Medal::Bronze), c.bronze) << c.what;
    EXPECT_EQ(t.Of(Medal::None), std::nullopt) << c.what;
    EXPECT_EQ(t.empty(), c.times.empty()) << c.what;
  }
}

// A time earns the best medal whose target it is within, the same "at or under" the missions use.
TEST(Medals, ATimeEarnsTheBestMedalItIsWithin) {
  const MedalTargets three = Medals::FromTimes({77, 71, 67});
  const MedalTargets two = Medals::FromTimes({90, 80});
  struct Case {
    const MedalTargets* targets;
    float seconds;
    Medal want;
  };
  const Case cases[] = {
      {&three, 50.0f, Medal::Gold},   {&three, 67.0f, Medal::Gold},   {&three, 67.001f, Medal::Silver},
      {&three, 71.0f, Medal::Silver}, {&three, 71.5f, Medal::Bronze}, {&three, 77.0f, Medal::Bronze},
      {&three, 77.001f, Medal::None}, {&three, 300.0f, Medal::None},  {&two, 79.9f, Medal::Gold},
      {&two, 85.0f, Medal::Silver},   {&two, 90.5f, Medal::None},
  };
  for (const Case& c : cases) EXPECT_EQ(Medals::Earned(*c.targets, c.seconds), c.want) << c.seconds;
  EXPECT_EQ(Medals::Earned(MedalTargets{}, 1.0f), Medal::None) << "a course without missions";
}

// Each mission row of the course card carries the medal its time stands for; the race's bar runs from
// the next faster medal's time to its own.
TEST(Medals, MissionsAndTheNextFasterMedal) {
  const MedalTargets three = Medals::FromTimes({77, 71, 67});
  EXPECT_EQ(Medals::OfMission(three, 77), Medal::Bronze);
  EXPECT_EQ(Medals::OfMission(three, 71), Medal::Silver);
  EXPECT_EQ(Medals::OfMission(three, 67), Medal::Gold);
  EXPECT_EQ(Medals::OfMission(three, 70), Medal::None);
  const MedalTargets four = Medals::FromTimes({60, 65, 70, 80});
  EXPECT_EQ(Medals::OfMission(four, 70), Medal::None) << "a fourth target gives no medal";

  EXPECT_EQ(Medals::Above(three, Medal::Bronze), Medal::Silver);
  EXPECT_EQ(Medals::Above(three, Medal::Silver), Medal::Gold);
  EXPECT_EQ(Medals::Above(three, Medal::Gold), Medal::None);
  const MedalTargets two = Medals::FromTimes({90, 80});
  EXPECT_EQ(Medals::Above(two, Medal::Silver), Medal::Gold);
  EXPECT_EQ(Medals::Above(two, Medal::None), Medal::Silver) << "a run past every target";
}

}  // namespace

#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// A course's mission times read as medals: the fastest target is gold, the slowest bronze, the one
// between silver. A course with two targets has gold and silver, with one only gold, so gold always
// means the hardest target. With more than three, the middle one is silver and the others give none.
// A time earns a medal when it is within the target, the rule the missions are cleared by.
enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

struct MedalTargets {
  // Seconds, indexed by Medal (None's entry stays empty).
  std::array<std::optional<float>, 4> seconds;

  bool empty() const { return !seconds[1] && !seconds[2] && !seconds[3]; }
  std::optional<float> Of(Medal medal) const { return seconds[static_cast<size_t>(medal)]; }
};

struct MedalCount {
  int gold = 0;
  int silver = 0;
  int bronze = 0;
};

namespace Medals {

// The targets of a list of mission times in whole seconds, in any order; equal times count once.
MedalTargets FromTimes(std::vector<int> times);
// The targets of course `courseId` from its missions (none for a course without missions).
MedalTargets ForCourse(int courseId);
// The best medal `seconds` earns.
Medal Earned(const MedalTargets& targets, float seconds);
// The medal a mission of `missionTime` seconds stands for (None when it stands for none).
Medal OfMission(const MedalTargets& targets, int missionTime);
// The next faster medal above `medal` that the course has (None above gold).
Medal Above(const MedalTargets& targets, Medal medal);
// Gold, silver and bronze totals of the player's best times over every course of the course table.
MedalCount CountBest();
// The medal's name as a text key ("medal_gold", …; "medal_none").
std::string_view TextKey(Medal medal);

}  // namespace Medals

}  // namespace game

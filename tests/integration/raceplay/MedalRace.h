#pragma once

#include "game/race/RaceData.h"

namespace game {
class MedalPace;
}

namespace mowrace::test {

class RaceHarness;

// The race of a course of the table with its record, as the course card starts it (so its missions,
// and with them its medals, count).
game::RaceData TableCourseRace(int courseId);
// The lap box's medal line of the race `h` runs: in the three-lap box ("Time") or the one-lap one.
game::MedalPace* LapBoxMedalLine(RaceHarness& h, const char* box = "Time");

}  // namespace mowrace::test

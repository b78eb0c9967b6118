#pragma once

#include <string>

#include "game/data/CourseData.h"
#include "game/server/GetMessage.h"
#include "sim/mower/LawnMowerData.h"

namespace game {

// Which race to run, filled by the screen that starts it and handed through the race scene to the race
// controller.
struct RaceData {
  int ghostUserId = 0;
  std::string ghostUserName;
  std::string trackSceneName;
  // The course table's record (the table lives for the whole run); null until the race scene's Setup.
  const CourseData* courseData = nullptr;
  LawnMowerData lawnMowerData;
  bool isVS = false;
  GetMessage::MessageSet messageSet;
  bool isChallenge = false;
  // A course the player painted (PlayerCourses): its times stay on this machine.
  bool playerCourse = false;
  int recordTime = 0;

  bool IsOneWay() const {
    return courseData != nullptr && courseData->raceType == CourseData::RACE_TYPE_ONE_WAY;
  }
  int GetLapCount() const { return IsOneWay() ? 1 : 3; }
};

}  // namespace game

#pragma once

#include <string>

namespace engine {
class Camera;
}

namespace game {

struct CourseData;

// The shared helpers the race needs: the time text, the race camera placement, the mission check after
// a finished time attack and the tuning text sent with a record.
class Utility {
 public:
  // The course currently chosen; null until a screen chooses one.
  static const CourseData* courseData;

  // "{0:00}:{1:00}:{2:000}" of minutes, seconds and milliseconds, each cut towards zero: 62.3456 → 01:02:345.
  static std::string GetTimeString(float time);

  // Behind and above the mower, looking down at it, clearing to the sky.
  static void SetRaceCamera(engine::Camera* camera);

  // Clears and pays every mission of the course whose target `time` (seconds) meets and that is not
  // cleared yet; their ids go to GameDataManager::clearedMissionJust.
  static void CheckMission(float time, int masterCourseId);

  // {"speed":1,"steering":3,"accel":0} with the player's current levels.
  static std::string GetTuningDataJson();
};

}  // namespace game

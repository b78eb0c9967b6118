#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Grade.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

struct CourseData;

// The helpers every screen shares: time texts, the two camera set-ups, the course list, the coin rules,
// the tuning text exchanged with the server, the mission check after a finished time attack and three
// ready-made popups. Main thread only.
class Utility {
 public:
  // The course currently chosen; null until a screen chooses one.
  static const CourseData* courseData;

  // "{0:00}:{1:00}:{2:000}" of minutes, seconds and milliseconds, each cut towards zero: 62.3456 → 01:02:345.
  static std::string GetTimeString(float time);
  // Only the parts that are not zero: "1" + minutes text, seconds + seconds text, then the milliseconds
  // digits. Mission targets are whole seconds, so they read "1 min 10 sec".
  static std::string GetTimeSimpleString(float time);

  // True for text that is empty once white space is trimmed from both ends.
  static bool IsNullOrWhiteSpace(std::string_view value);

  // In front of the garage at (0, 1, −10), looking along +z, clearing to black. A null camera is left alone.
  static void SetHomeCamera(engine::Camera* camera);
  // Behind and above the mower, looking down at it, clearing to the sky.
  static void SetRaceCamera(engine::Camera* camera);

  // The first object in list order named `name`; null when none is.
  static engine::GameObject* GetObjectByName(const std::vector<engine::GameObject*>& objects,
                                             std::string_view name);

  // Every ordinary (three-lap) course in table order, one-way courses left out.
  static std::vector<const CourseData*> GetCourseDataAllList();

  // What buying `levels` tuning levels costs.
  static int GetTuningCost(int levels);
  // Whether the balance covers `cost`.
  static bool CanUseCoin(int cost);
  // 1.2 for Bronze, 1.5 for Silver, 2.0 for Gold, 1.0 for every other grade.
  static float GetDifficultyBonus(Grade grade);
  // Coins for finishing a time attack on a course of `grade`: the race reward times the bonus, cut towards
  // zero (12, 15, 20, or 10).
  static int GetRaceRewardCoin(Grade grade);
  // What a watched video adds on top of `getCoin` when it multiplies the reward by `bonusValue`.
  static int GetBonusRewardCoin(int getCoin, int bonusValue);

  // {"speed":1,"steering":3,"accel":0} with the player's current levels.
  static std::string GetTuningDataJson();
  // The tuning object of a ranking row; empty text gives the starting levels.
  static std::map<std::string, int> GetTuningDataDictionary(std::string_view json);

  // Clears and pays, in data order, every mission of the course whose target `time` (seconds) meets and
  // that is not cleared yet, and unlocks its achievement. GameDataManager::clearedMissionJust ends up
  // holding exactly the ids cleared by this call, in that order.
  static void CheckMission(float time, int masterCourseId);

  // The shared popup with one OK button; `onOk` (may be empty) runs before it closes.
  static void ShowOkMessage(const std::string& title, const std::string& message, std::function<void()> onOk);
  // The challenge question of a received link: yes runs `onOk`, no runs `onNo`.
  static void ShowChallenge(const std::string& message, std::function<void()> onOk,
                            std::function<void()> onNo);
  // The event notice of a received link, with one OK button.
  static void ShowEventOkMessage(const std::string& message, std::function<void()> onOk);
};

}  // namespace game

#pragma once

#include <functional>

namespace game {

struct MasterMission;

// Achievements on the games service: one per course mission. Without sign-in both calls do nothing.
class AchievementUtility {
 public:
  static void ShowAchievementsUI();
  // Unlocks the mission's achievement; `callback` (may be empty) hears whether the service took it.
  static void Achieved(const MasterMission& mission, std::function<void(bool)> callback);
};

}  // namespace game

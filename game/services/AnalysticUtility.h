#pragma once

#include <string>

namespace game {

// The game's four custom analytics events. Fire-and-forget: nothing comes back and nothing waits.
class AnalysticUtility {
 public:
  static void RunTimeAttack(int courseId);
  static void RunVS(int courseId);
  static void ChangeMessage(const std::string& before, const std::string& start, const std::string& goal);
  static void ShareSns(const std::string& platform);
};

}  // namespace game

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// A course mission: finish the course in `time` seconds or less for `reward` coins, once. The id is
// also the number in the player's cleared-mission key.
struct MasterMission : MasterElement<int> {
  int groupId = 0;
  int time = 0;
  int reward = 0;
  std::string achievementAnd;
  std::string achievementIOS;

  MasterMission() = default;
  MasterMission(int id, int groupId, int time, int reward, std::string keyAnd, std::string keyIOS)
      : MasterElement(id),
        groupId(groupId),
        time(time),
        reward(reward),
        achievementAnd(std::move(keyAnd)),
        achievementIOS(std::move(keyIOS)) {}

  static MasterMission FromJson(const nlohmann::json& j) {
    MasterMission r;
    ReadNumber(j, "id", r.id, NumberRange<int>{0, 999'999});
    ReadNumber(j, "groupId", r.groupId, NumberRange<int>{0, 9999});
    // A target time in seconds: up to an hour.
    ReadNumber(j, "time", r.time, {0, 3600});
    ReadNumber(j, "reward", r.reward, {0, 1'000'000});
    ReadField(j, "achievementAnd", r.achievementAnd);
    ReadField(j, "achievementIOS", r.achievementIOS);
    return r;
  }
};

}  // namespace game

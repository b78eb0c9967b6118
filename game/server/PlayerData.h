#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameProgress.h"
#include "sim/contract/ServerContract.h"

namespace game {

// A player's licence grade as the server knows it.
class PlayerData {
 public:
  static constexpr std::string_view kScript = contract::script::kGetPlayerData;

  int grade = 0;  // a Grade value
  // Never filled from a reply; the server does not hold the player's course progress.
  std::optional<GameProgress> gameProgress;

  using OnFinish = std::function<void(std::int64_t code, std::optional<PlayerData> data)>;

  // Nothing unless the status is 200 and the reply carries an integer "grade".
  static void GetPlayerData(const std::string& userId, OnFinish onFinish);
  static std::optional<PlayerData> Load(std::string_view json);
};

}  // namespace game

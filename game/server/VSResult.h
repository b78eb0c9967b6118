#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// One online race's win or loss for the online-wins ranking, with the player's stored name and current
// tuning.
class VSResult {
 public:
  static constexpr std::string_view kScript = contract::script::kInsertVsRecord;

  static void Update(int userId, bool isWin, std::function<void(std::int64_t code)> onFinish = {});
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

// One online race's win or loss for the online-wins ranking, with the player's stored name and current
// tuning.
class VSResult {
 public:
  static constexpr std::string_view kScript = "insert_vs_record.json.php";

  static void Update(int userId, bool isWin, std::function<void(std::int64_t code)> onFinish = {});
};

}  // namespace game

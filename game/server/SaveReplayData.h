#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/contract/ServerContract.h"
#include "sim/replay/ReplayData.h"

namespace game {

// Uploads a run on its own; the record upload already carries one, so no screen needs this.
class SaveReplayData {
 public:
  static constexpr std::string_view kScript = contract::script::kInsertReplayData;

  // Sends nothing, and never calls back, when the channel does not exist.
  static void Save(int userId, const std::string& trackId, int courseId,
                   const std::vector<ReplayData>& dataList,
                   std::function<void(std::int64_t code)> onFinish = {});
};

}  // namespace game

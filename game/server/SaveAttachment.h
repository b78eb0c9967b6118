#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// Posts the attachment the player now wears; fire and forget, the preferences already hold it.
class SaveAttachment {
 public:
  static constexpr std::string_view kScript = contract::script::kInsertAttachment;

  // `attachmentId` 0 for none. Sends nothing, and never calls back, when the channel does not exist.
  static void Save(int userId, int attachmentId, std::function<void(std::int64_t code)> onFinish = {});
};

}  // namespace game

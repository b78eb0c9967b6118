#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// Posts the player's race messages; fire and forget, the preferences already hold them.
class SaveMessage {
 public:
  static constexpr std::string_view kScript = contract::script::kInsertUserMessage;

  // `messageJson` as GetMessage::MessageSet::ToJson writes it. Sends nothing, and never calls back,
  // when the channel does not exist.
  static void Save(int userId, const std::string& name, const std::string& messageJson,
                   std::function<void(std::int64_t code)> onFinish = {});
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// The attachment a player wears, as the server holds it.
class GetAttachment {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectAttachment;

  // The id on 200, 0 otherwise.
  static void Get(int userId, std::function<void(std::int64_t code, int attachmentId)> onFinish);
  // 0 unless the reply parses, "error" is 0 and "attachment_id" is a number.
  static int Load(std::string_view json);
};

}  // namespace game

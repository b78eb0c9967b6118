#pragma once

#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace backend {

// A player's three race messages as the settings screen uploads them.
class MessageJson {
 public:
  static constexpr size_t kMaxMessageLength = game::contract::limit::kMaxMessageLength;

  // Throws RequestError unless the text is an object whose "beforeStartMessage", "startMessage"
  // and "goalMessage" are printable strings of at most kMaxMessageLength code points (empty is
  // fine). Returns the object with just those keys, in that order.
  static std::string Canonical(std::string_view fieldName, std::string_view text);
};

}  // namespace backend

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// A player's three race messages as the server holds them.
class GetMessage {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectUserMessage;

  struct MessageSet {
    MessageSet() = default;
    MessageSet(std::string beforeStartMessage, std::string startMessage, std::string goalMessage)
        : beforeStartMessage(std::move(beforeStartMessage)),
          startMessage(std::move(startMessage)),
          goalMessage(std::move(goalMessage)) {}

    std::string beforeStartMessage;
    std::string startMessage;
    std::string goalMessage;

    // {"beforeStartMessage":"…","startMessage":"…","goalMessage":"…"}, what SaveMessage sends.
    std::string ToJson() const;
    bool operator==(const MessageSet&) const = default;
  };

  using OnFinish = std::function<void(std::int64_t code, std::optional<MessageSet> set)>;

  // A set on 200 (possibly three empty texts), nothing otherwise.
  static void Get(int userId, OnFinish onFinish);

  // Three empty texts unless "error" is 0, "user_id" is a non-zero number and "message_json" holds a
  // JSON object.
  static MessageSet Load(std::string_view json);
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// Another player's name and best time on one course, for a challenge link.
class GetUser {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectUser;

  struct Result {
    int userId = 0;
    std::string name;
    int record = 0;  // milliseconds
  };

  using OnFinish = std::function<void(std::int64_t code, int userId, const std::string& name, int record)>;

  // On 200 a found user comes back as asked, with name and record; a user the server does not know
  // comes back as id 0. Any other status passes the asked id back with "" and 0.
  static void Get(int userId, int trackId, OnFinish onFinish);

  // A 200 reply: "error" 0 means found. A reply that cannot be read counts as "not found".
  static Result Load(std::string_view json, int askedUserId);
};

}  // namespace game

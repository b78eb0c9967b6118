#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// Registers the player once, on the first start, and keeps the new id and name in the preferences.
class CreateUser {
 public:
  static constexpr std::string_view kScript = contract::script::kCreateUser;

  struct CreateData {
    int userId = 0;
    int statusCode = 0;  // the reply's "error"; the game never acts on it
  };

  // On 200 the id and name are stored (both flush), whatever "error" says; then `onFinish` runs
  // whatever the status, so the registration flow always ends.
  static void Save(const std::string& name, std::function<void(std::int64_t code)> onFinish = {});

  // Nothing when the reply has no usable "user_id": storing a made-up id would be worse than
  // registering again at the next start.
  static std::optional<CreateData> Load(std::string_view json);
};

}  // namespace game

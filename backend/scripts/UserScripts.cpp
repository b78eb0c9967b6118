#include "backend/RequestError.h"
#include "backend/Scripts.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

namespace field = game::contract::field;
namespace script = game::contract::script;
namespace limit = game::contract::limit;

using Json = nlohmann::ordered_json;

// Registration: every call is a new player, even with a name someone already uses.
Json CreateUser(const Form& form, Storage& storage) {
  const int64_t userId = storage.CreateUser(form.Name(field::kName));
  return Json{{"error", 0}, {"user_id", userId}};
}

// The challenge lookup: another player's name and best time on one course.
Json SelectUser(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero(field::kUserId);
  const std::string trackId = form.TrackId(field::kTrackId);
  const auto user = userId > 0 ? storage.FindUser(userId) : std::nullopt;
  if (!user)
    return Json{
        {"error", static_cast<int>(ErrorCode::kNotFound)}, {"user_id", "0"}, {"name", ""}, {"record", "0"}};
  const int64_t record = storage.BestRecord(userId, trackId).value_or(0);
  return Json{{"error", 0}, {"user_id", Digits(user->id)}, {"name", user->name}, {"record", Digits(record)}};
}

// The server keeps no grade of its own; every known player is reported ungraded.
Json GetPlayerData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero(field::kUserId);
  const bool known = userId > 0 && storage.FindUser(userId).has_value();
  return Json{{"error", known ? 0 : static_cast<int>(ErrorCode::kNotFound)}, {"grade", 0}};
}

}  // namespace

void AddUserScripts(ScriptTable& table) {
  table[std::string(script::kCreateUser)] = CreateUser;
  table[std::string(script::kSelectUser)] = SelectUser;
  table[std::string(script::kGetPlayerData)] = GetPlayerData;
}

}  // namespace backend

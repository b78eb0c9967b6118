#include "backend/RequestError.h"
#include "backend/Scripts.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

// Registration: every call is a new player, even with a name someone already uses.
Json CreateUser(const Form& form, Storage& storage) {
  const int64_t userId = storage.CreateUser(form.Name("name"));
  return Json{{"error", 0}, {"user_id", userId}};
}

// The challenge lookup: another player's name and best time on one course.
Json SelectUser(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero("user_id");
  const std::string trackId = form.TrackId("track_id");
  const auto user = userId > 0 ? storage.FindUser(userId) : std::nullopt;
  if (!user)
    return Json{
        {"error", static_cast<int>(ErrorCode::kNotFound)}, {"user_id", "0"}, {"name", ""}, {"record", "0"}};
  const int64_t record = storage.BestRecord(userId, trackId).value_or(0);
  return Json{{"error", 0}, {"user_id", Digits(user->id)}, {"name", user->name}, {"record", Digits(record)}};
}

// The server keeps no grade of its own; every known player is reported ungraded.
Json GetPlayerData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero("user_id");
  const bool known = userId > 0 && storage.FindUser(userId).has_value();
  return Json{{"error", known ? 0 : static_cast<int>(ErrorCode::kNotFound)}, {"grade", 0}};
}

}  // namespace

void AddUserScripts(ScriptTable& table) {
  table["create_user.json.php"] = CreateUser;
  table["select_user.json.php"] = SelectUser;
  table["get_player_data.json.php"] = GetPlayerData;
}

}  // namespace backend

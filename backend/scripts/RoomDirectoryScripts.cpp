#include "backend/scripts/RoomDirectoryScripts.h"

#include <chrono>

#include "backend/RequestError.h"

namespace backend {
namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "host:port" with a port 1..65535 and a host of name or address characters only: the game connects
// to whatever this says, so nothing else is stored.
std::string Address(const Form& form) {
  constexpr const char* kField = "address";
  const std::string& address = form.Text(kField);
  const auto colon = address.rfind(':');
  if (address.size() > 261 || colon == std::string::npos || colon == 0 || colon + 1 == address.size())
    throw RequestError::BadField(kField, "not a host:port address");
  for (size_t i = 0; i < colon; ++i) {
    const char c = address[i];
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!allowed) throw RequestError::BadField(kField, "not a host name or address");
  }
  int64_t port = 0;
  for (size_t i = colon + 1; i < address.size(); ++i) {
    const char c = address[i];
    if (c < '0' || c > '9' || (port = port * 10 + (c - '0')) > 65535)
      throw RequestError::BadField(kField, "not a port number");
  }
  if (port < 1) throw RequestError::BadField(kField, "not a port number");
  return address;
}

ScriptReply GetRoomService(const Form&, Storage& storage) {
  const int64_t now = NowMs();
  const auto address = storage.TakeRoomService(now - room_directory::kLiveFor.count(), now);
  return nlohmann::ordered_json{{"error", 0}, {"address", address.value_or("")}};
}

}  // namespace

ScriptReply AnnounceRoomService(const Form& form, Storage& storage) {
  RoomServiceAnnouncement announcement;
  announcement.address = Address(form);
  announcement.capacity = form.Integer("capacity", 1, Form::kMaxInt);
  announcement.players = form.Integer("players", 0, Form::kMaxInt);
  announcement.rooms = form.Integer("rooms", 0, Form::kMaxInt);
  announcement.waiting = form.Integer("waiting", 0, Form::kMaxInt);
  storage.AnnounceRoomService(announcement, NowMs());
  return nlohmann::ordered_json{{"error", 0}};
}

void AddRoomDirectoryScripts(ScriptTable& table) {
  table[std::string(room_directory::kLookupScript)] = GetRoomService;
}

}  // namespace backend

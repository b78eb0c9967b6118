#pragma once

#include <chrono>
#include <string_view>

#include "backend/Scripts.h"
#include "sim/contract/ServerContract.h"

namespace backend {

// The room services' directory, kept in the database so every HTTP server behind one load balancer
// hands out the same fleet.
namespace room_directory {

// Posted by a room service every second or two, with the announce key (never the game's access
// key, which every copy of the game carries): address, players, rooms, capacity and the rooms
// where a player waits for an opponent.
constexpr std::string_view kAnnounceScript = game::contract::script::kRoomAnnounce;
// Asked by the game before it connects: {"address": "host:port"}, or "" when no room service lives.
constexpr std::string_view kLookupScript = game::contract::script::kGetRoomService;
constexpr const char* kAnnounceKeyField = game::contract::field::kAnnounceKey;

// A service not heard from for this long is not handed out any more.
constexpr std::chrono::milliseconds kLiveFor{4000};

}  // namespace room_directory

// Checks and stores one announcement; the announce key has been checked by the caller.
ScriptReply AnnounceRoomService(const Form& form, Storage& storage);

// Adds the lookup the game calls (behind the access key like the other scripts).
void AddRoomDirectoryScripts(ScriptTable& table);

}  // namespace backend

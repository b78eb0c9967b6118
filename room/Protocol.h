#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "room/Value.h"

namespace room {

// Bumped whenever a message layout or the handshake changes. It travels in the cookie request
// (Handshake.h), so a mismatched client is turned away before it holds anything on the server;
// version 1 clients sent it as ENet's connect data, and are told the same without a cookie.
inline constexpr std::uint32_t kProtocolVersion = 2;

inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxAppVersionBytes = 32;
inline constexpr std::size_t kMaxRpcNameBytes = 64;
inline constexpr std::size_t kMaxPrefabBytes = 128;
inline constexpr std::size_t kMaxPlayersPerRoom = 64;

// ENet channels: reliable ordered control traffic, the unreliable sequenced object stream,
// and unreliable clock probes (a resent probe would only be a bad sample).
enum class Channel : std::uint8_t { Control = 0, Stream = 1, Clock = 2 };
inline constexpr std::size_t kChannelCount = 3;

// Carried as the ENet disconnect data so the other side learns why it was let go.
enum class DisconnectReason : std::uint32_t {
  Timeout = 0,  // what ENet reports when a peer simply went silent
  ClientRequest = 1,
  ServerShutdown = 2,
  ProtocolMismatch = 3,
  ServerFull = 4,
  Misbehaving = 5,
  Unreachable = 6,       // client side only: the address could not be resolved or used
  HandshakeRefused = 7,  // the connect carried no valid cookie: forged, or older than its lifetime
};

enum class RpcTarget : std::uint8_t {
  All = 0,           // everyone; the sender's own copy is delivered locally without a round trip
  Others = 1,        // everyone but the sender
  AllViaServer = 2,  // everyone, the sender included, in the order the server saw the calls
};

enum class ErrorCode : std::uint8_t {
  NoMatch = 1,     // no open room to join at random
  NameTaken = 2,   // a room of that name already exists
  RoomLimit = 3,   // the server holds as many rooms as it may
  BadRequest = 4,  // capacity or properties out of range
  WrongState = 5,  // already in a room, or not yet past the greeting
};

namespace msg {

struct Hello {
  std::string appVersion;
  std::string playerName;
  Properties playerProperties;
};
struct JoinRandom {
  Properties filter;  // rooms must carry every listed property with an equal value
};
struct CreateRoom {
  std::string name;  // empty: the server picks one
  std::uint8_t maxPlayers = 2;
  Properties properties;
  bool open = true;
  bool visible = true;
};
struct LeaveRoom {};
struct SetRoomFlags {
  bool open = true;
  bool visible = true;
};
struct SendRpc {
  RpcTarget target = RpcTarget::All;
  std::string name;
  ValueList args;
};
struct Instantiate {
  std::uint32_t objectId = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
};
struct StreamUpdate {
  std::uint32_t objectId = 0;
  std::uint32_t sequence = 0;
  std::vector<float> values;
};
struct SetPlayerProperty {
  std::int32_t player = 0;
  std::string key;
  Value value;
};
struct TimeRequest {
  double clientTime = 0;
};

struct PlayerState {
  std::int32_t number = 0;
  std::string name;
  Properties properties;
};
struct Welcome {
  double serverTime = 0;
};
struct JoinRandomFailed {
  ErrorCode code = ErrorCode::NoMatch;
};
struct CreateRoomFailed {
  ErrorCode code = ErrorCode::BadRequest;
};
struct RoomJoined {
  std::string name;
  std::uint8_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  bool created = false;
  std::int32_t localPlayer = 0;
  std::int32_t host = 0;
  Properties properties;
  std::vector<PlayerState> players;
};
struct PlayerEntered {
  PlayerState player;
};
struct PlayerLeft {
  std::int32_t player = 0;
};
struct HostChanged {
  std::int32_t host = 0;
};
struct RoomLeft {};
struct RoomFlagsChanged {
  bool open = true;
  bool visible = true;
};
struct RpcDelivered {
  std::int32_t sender = 0;
  double serverTime = 0;
  std::string name;
  ValueList args;
};
struct ObjectCreated {
  std::uint32_t objectId = 0;
  std::int32_t owner = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
};
struct StreamRelay {
  std::uint32_t objectId = 0;
  double serverTime = 0;
  std::vector<float> values;
};
struct PlayerPropertyChanged {
  std::int32_t player = 0;
  std::int32_t setBy = 0;
  std::string key;
  Value value;
};
struct TimeReply {
  double clientTime = 0;
  double serverTime = 0;
};

}  // namespace msg

using ClientMessage =
    std::variant<msg::Hello, msg::JoinRandom, msg::CreateRoom, msg::LeaveRoom, msg::SetRoomFlags,
                 msg::SendRpc, msg::Instantiate, msg::StreamUpdate, msg::SetPlayerProperty, msg::TimeRequest>;

using ServerMessage =
    std::variant<msg::Welcome, msg::JoinRandomFailed, msg::CreateRoomFailed, msg::RoomJoined,
                 msg::PlayerEntered, msg::PlayerLeft, msg::HostChanged, msg::RoomLeft, msg::RoomFlagsChanged,
                 msg::RpcDelivered, msg::ObjectCreated, msg::StreamRelay, msg::PlayerPropertyChanged,
                 msg::TimeReply>;

// Every message is one ENet packet: a kind byte, then the fields in declaration order.
std::vector<std::uint8_t> Encode(const ClientMessage& message);
std::vector<std::uint8_t> Encode(const ServerMessage& message);

// The same, into a buffer the caller keeps, so a busy sender does not allocate per message.
void EncodeInto(const ClientMessage& message, std::vector<std::uint8_t>& out);
void EncodeInto(const ServerMessage& message, std::vector<std::uint8_t>& out);

// Empty when the bytes are not exactly one well-formed message.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes);

// The stream is nearly all of the server's traffic, so it has a path of its own that reuses
// the caller's storage instead of building a variant per update. The bytes are checked
// exactly as DecodeClientMessage checks them.
bool IsStreamUpdate(std::span<const std::uint8_t> bytes);
// False when the bytes are not exactly one well-formed stream update; `out` is then unspecified.
bool DecodeStreamUpdate(std::span<const std::uint8_t> bytes, msg::StreamUpdate& out);
// Writes what Encode(ServerMessage{msg::StreamRelay{...}}) would.
void EncodeStreamRelay(std::uint32_t objectId, double serverTime, std::span<const float> values,
                       std::vector<std::uint8_t>& out);

// True when the values fit what a decoder accepts; senders check before encoding so a
// message is never cut short on the way out.
bool FitsWire(const ValueList& values);
bool FitsWire(const Properties& properties);
bool FitsWire(const std::string& key, const Value& value);

// Object ids carry their owner's player number in the upper half, so the server can tell at
// a glance whether a sender may speak for an object.
inline constexpr std::uint32_t MakeObjectId(std::int32_t owner, std::uint16_t serial) {
  return (static_cast<std::uint32_t>(owner) << 16) | serial;
}
inline constexpr std::int32_t ObjectOwner(std::uint32_t objectId) {
  return static_cast<std::int32_t>(objectId >> 16);
}

}  // namespace room

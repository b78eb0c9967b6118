/*
 * Translates between message structs and packet bytes. A message type has a Write and a Read
 * overload that must handle the same fields in the same order, since fields are not tagged on the
 * wire. EncodeVariant puts a kind byte in front and picks the Write by the variant's active type;
 * DecodeVariant turns that byte back into an index and runs the matching Read. A Read does not
 * return an error: it marks the reader as failed, and the check after it discards the half-filled
 * message. Stream updates and relays also have direct paths that skip the variant but must keep to
 * the same layout.
 */
#include "room/Protocol.h"

#include <cmath>
#include <utility>

#include "room/WireReader.h"
#include "room/WireWriter.h"

namespace room {
namespace {

// Client kinds start at 1 and server kinds at 64, so a message sent the wrong way round can
// never be mistaken for a valid one.
constexpr std::uint8_t kClientKindBase = 1;
// With the present variants, client kinds run from 1 to 10 and server kinds from 64 to 77. More
// than 63 client types would run into the server range.
constexpr std::uint8_t kServerKindBase = 64;

void Write(WireWriter& w, const msg::Hello& m) {
  w.String(m.appVersion);
  w.String(m.playerName);
  w.Props(m.playerProperties);
}
void Read(WireReader& r, msg::Hello& m) {
  m.appVersion = r.String(kMaxAppVersionBytes);
  m.playerName = r.String(kMaxNameBytes);
  m.playerProperties = r.Props();
}

void Write(WireWriter& w, const msg::JoinRandom& m) {
  w.Props(m.filter);
}
void Read(WireReader& r, msg::JoinRandom& m) {
  m.filter = r.Props();
}

void Write(WireWriter& w, const msg::CreateRoom& m) {
  w.String(m.name);
  w.U8(m.maxPlayers);
  w.Props(m.properties);
  w.Bool(m.open);
  w.Bool(m.visible);
}
void Read(WireReader& r, msg::CreateRoom& m) {
  m.name = r.String(kMaxNameBytes);
  m.maxPlayers = r.U8();
  m.properties = r.Props();
  m.open = r.Bool();
  m.visible = r.Bool();
}

void Write(WireWriter&, const msg::LeaveRoom&) {}
void Read(WireReader&, msg::LeaveRoom&) {}

void Write(WireWriter& w, const msg::SetRoomFlags& m) {
  w.Bool(m.open);
  w.Bool(m.visible);
}
void Read(WireReader& r, msg::SetRoomFlags& m) {
  m.open = r.Bool();
  m.visible = r.Bool();
}

void Write(WireWriter& w, const msg::SendRpc& m) {
  w.U8(static_cast<std::uint8_t>(m.target));
  w.String(m.name);
  w.Values(m.args);
}
void Read(WireReader& r, msg::SendRpc& m) {
  const auto target = r.U8();
  // The byte comes from the peer, so values above 2 are refused before anything switches on the
  // enum. Fail() does not leave the function; the remaining reads still run and the decoder
  // rejects the message afterwards.
  if (target > static_cast<std::uint8_t>(RpcTarget::AllViaServer)) r.Fail();
  m.target = static_cast<RpcTarget>(target);
  m.name = r.String(kMaxRpcNameBytes);
  if (m.name.empty()) r.Fail();
  m.args = r.Values();
}

void Write(WireWriter& w, const msg::Instantiate& m) {
  w.U32(m.objectId);
  w.String(m.prefab);
  w.Position(m.position);
  w.Rotation(m.rotation);
  w.U8(m.group);
}
void Read(WireReader& r, msg::Instantiate& m) {
  m.objectId = r.U32();
  m.prefab = r.String(kMaxPrefabBytes);
  m.position = r.Position();
  m.rotation = r.Rotation();
  m.group = r.U8();
}

void Write(WireWriter& w, const msg::StreamUpdate& m) {
  w.U32(m.objectId);
  w.U32(m.sequence);
  w.Floats(m.values);
}
void Read(WireReader& r, msg::StreamUpdate& m) {
  m.objectId = r.U32();
  m.sequence = r.U32();
  // Fills the vector already in the message, so DecodeStreamUpdate can reuse its capacity from one
  // update to the next.
  r.Floats(m.values);
}

void Write(WireWriter& w, const msg::SetPlayerProperty& m) {
  w.I32(m.player);
  w.String(m.key);
  w.Val(m.value);
}
void Read(WireReader& r, msg::SetPlayerProperty& m) {
  m.player = r.I32();
  m.key = r.String(kMaxKeyBytes);
  if (m.key.empty()) r.Fail();
  m.value = r.Val();
}

void Write(WireWriter& w, const msg::TimeRequest& m) {
  w.F64(m.clientTime);
}
void Read(WireReader& r, msg::TimeRequest& m) {
  m.clientTime = r.F64();
}

void WritePlayer(WireWriter& w, const msg::PlayerState& p) {
  w.I32(p.number);
  w.String(p.name);
  w.Props(p.properties);
}
msg::PlayerState ReadPlayer(WireReader& r) {
  msg::PlayerState p;
  p.number = r.I32();
  p.name = r.String(kMaxNameBytes);
  p.properties = r.Props();
  return p;
}

void Write(WireWriter& w, const msg::Welcome& m) {
  w.F64(m.serverTime);
}
void Read(WireReader& r, msg::Welcome& m) {
  m.serverTime = r.F64();
}

void Write(WireWriter& w, const msg::JoinRandomFailed& m) {
  w.U8(static_cast<std::uint8_t>(m.code));
}
void Read(WireReader& r, msg::JoinRandomFailed& m) {
  m.code = static_cast<ErrorCode>(r.U8());
}

void Write(WireWriter& w, const msg::CreateRoomFailed& m) {
  w.U8(static_cast<std::uint8_t>(m.code));
}
void Read(WireReader& r, msg::CreateRoomFailed& m) {
  m.code = static_cast<ErrorCode>(r.U8());
}

void Write(WireWriter& w, const msg::RoomJoined& m) {
  w.String(m.name);
  w.U8(m.maxPlayers);
  w.Bool(m.open);
  w.Bool(m.visible);
  w.Bool(m.created);
  w.I32(m.localPlayer);
  w.I32(m.host);
  w.Props(m.properties);
  // The count travels in one byte, and the reader refuses more than kMaxPlayersPerRoom (64), so a
  // room must stay within that for its joiners to decode this message.
  w.U8(static_cast<std::uint8_t>(m.players.size()));
  for (const auto& p : m.players) WritePlayer(w, p);
}
void Read(WireReader& r, msg::RoomJoined& m) {
  m.name = r.String(kMaxNameBytes);
  m.maxPlayers = r.U8();
  m.open = r.Bool();
  m.visible = r.Bool();
  m.created = r.Bool();
  m.localPlayer = r.I32();
  m.host = r.I32();
  m.properties = r.Props();
  const std::size_t n = r.U8();
  if (n > kMaxPlayersPerRoom) r.Fail();
  // Checking Ok() in the loop stops a refused count or a packet cut short from adding made-up
  // players: a count of 60 with data for two ends soon after the data does.
  for (std::size_t i = 0; i < n && r.Ok(); ++i) m.players.push_back(ReadPlayer(r));
}

void Write(WireWriter& w, const msg::PlayerEntered& m) {
  WritePlayer(w, m.player);
}
void Read(WireReader& r, msg::PlayerEntered& m) {
  m.player = ReadPlayer(r);
}

void Write(WireWriter& w, const msg::PlayerLeft& m) {
  w.I32(m.player);
}
void Read(WireReader& r, msg::PlayerLeft& m) {
  m.player = r.I32();
}

void Write(WireWriter& w, const msg::HostChanged& m) {
  w.I32(m.host);
}
void Read(WireReader& r, msg::HostChanged& m) {
  m.host = r.I32();
}

void Write(WireWriter&, const msg::RoomLeft&) {}
void Read(WireReader&, msg::RoomLeft&) {}

void Write(WireWriter& w, const msg::RoomFlagsChanged& m) {
  w.Bool(m.open);
  w.Bool(m.visible);
}
void Read(WireReader& r, msg::RoomFlagsChanged& m) {
  m.open = r.Bool();
  m.visible = r.Bool();
}

void Write(WireWriter& w, const msg::RpcDelivered& m) {
  w.I32(m.sender);
  w.F64(m.serverTime);
  w.String(m.name);
  w.Values(m.args);
}
void Read(WireReader& r, msg::RpcDelivered& m) {
  m.sender = r.I32();
  m.serverTime = r.F64();
  m.name = r.String(kMaxRpcNameBytes);
  m.args = r.Values();
}

void Write(WireWriter& w, const msg::ObjectCreated& m) {
  w.U32(m.objectId);
  w.I32(m.owner);
  w.String(m.prefab);
  w.Position(m.position);
  w.Rotation(m.rotation);
  w.U8(m.group);
}
void Read(WireReader& r, msg::ObjectCreated& m) {
  m.objectId = r.U32();
  m.owner = r.I32();
  m.prefab = r.String(kMaxPrefabBytes);
  m.position = r.Position();
  m.rotation = r.Rotation();
  m.group = r.U8();
}

void Write(WireWriter& w, const msg::StreamRelay& m) {
  w.U32(m.objectId);
  w.F64(m.serverTime);
  w.Floats(m.values);
}
void Read(WireReader& r, msg::StreamRelay& m) {
  m.objectId = r.U32();
  m.serverTime = r.F64();
  m.values = r.Floats();
}

void Write(WireWriter& w, const msg::PlayerPropertyChanged& m) {
  w.I32(m.player);
  w.I32(m.setBy);
  w.String(m.key);
  w.Val(m.value);
}
void Read(WireReader& r, msg::PlayerPropertyChanged& m) {
  m.player = r.I32();
  m.setBy = r.I32();
  m.key = r.String(kMaxKeyBytes);
  m.value = r.Val();
}

void Write(WireWriter& w, const msg::TimeReply& m) {
  w.F64(m.clientTime);
  w.F64(m.serverTime);
}
void Read(WireReader& r, msg::TimeReply& m) {
  m.clientTime = r.F64();
  m.serverTime = r.F64();
}

// The kind byte is the base plus the position of the type in the variant, which makes the order of
// ClientMessage and ServerMessage part of the wire format. StreamUpdate is at index 7, so it is
// sent as 1 + 7 = 8. Inserting or reordering types shifts the kinds after them and calls for a new
// kProtocolVersion.
template <typename Variant>
void EncodeVariant(const Variant& message, std::uint8_t base, WireWriter& w) {
  w.U8(static_cast<std::uint8_t>(base + message.index()));
  std::visit([&w](const auto& m) { Write(w, m); }, message);
}

template <typename Variant>
std::vector<std::uint8_t> EncodeVariant(const Variant& message, std::uint8_t base) {
  WireWriter w;
  EncodeVariant(message, base, w);
  // Bytes() is a call and not a local variable, so without std::move a returned reference would be
  // copied.
  return std::move(w.Bytes());
}

// Builds an empty T inside the variant just to ask for its index, so the constants below follow
// the variant's order by themselves: 8 for StreamUpdate and 64 + 11 = 75 for StreamRelay.
template <typename Variant, typename T>
constexpr std::uint8_t KindOf(std::uint8_t base) {
  return static_cast<std::uint8_t>(base + Variant(std::in_place_type<T>).index());
}

const std::uint8_t kStreamUpdateKind = KindOf<ClientMessage, msg::StreamUpdate>(kClientKindBase);
const std::uint8_t kStreamRelayKind = KindOf<ServerMessage, msg::StreamRelay>(kServerKindBase);

template <typename Variant, std::size_t... I>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::uint8_t base,
                                     std::index_sequence<I...>) {
  WireReader r(bytes);
  // The subtraction is unsigned, so a kind below the base wraps to a huge index and the one range
  // check covers both ends. A client kind 8 given to the server decoder becomes 8 - 64, far past
  // the 14 types.
  const std::size_t index = static_cast<std::size_t>(r.U8()) - base;
  if (!r.Ok() || index >= sizeof...(I)) return std::nullopt;
  std::optional<Variant> out;
  (
      [&] {
        if (index == I) {
          std::variant_alternative_t<I, Variant> m;
          Read(r, m);
          // Done() rather than Ok(), because a message followed by extra bytes must be refused
          // too.
          if (r.Done()) out.emplace(std::in_place_index<I>, std::move(m));
        }
      }(),
      ...);
  return out;
}

}  // namespace

std::vector<std::uint8_t> Encode(const ClientMessage& message) {
  return EncodeVariant(message, kClientKindBase);
}
std::vector<std::uint8_t> Encode(const ServerMessage& message) {
  return EncodeVariant(message, kServerKindBase);
}

void EncodeInto(const ClientMessage& message, std::vector<std::uint8_t>& out) {
  WireWriter w(out);
  EncodeVariant(message, kClientKindBase, w);
}
void EncodeInto(const ServerMessage& message, std::vector<std::uint8_t>& out) {
  WireWriter w(out);
  EncodeVariant(message, kServerKindBase, w);
}

bool IsStreamUpdate(std::span<const std::uint8_t> bytes) {
  return !bytes.empty() && bytes[0] == kStreamUpdateKind;
}

// Reads straight into the caller's struct, with the same Read overload and the same Done() check
// as the general decoder. An empty packet fails as well, at the latest in Done().
bool DecodeStreamUpdate(std::span<const std::uint8_t> bytes, msg::StreamUpdate& out) {
  WireReader r(bytes);
  if (r.U8() != kStreamUpdateKind) return false;
  Read(r, out);
  return r.Done();
}

// Writes the fields by hand so that the values can come from a span without first being copied
// into a StreamRelay. The order has to follow Write for msg::StreamRelay, and the count byte and
// floats have to match what WireWriter::Floats puts out; change them together.
void EncodeStreamRelay(std::uint32_t objectId, double serverTime, std::span<const float> values,
                       std::vector<std::uint8_t>& out) {
  WireWriter w(out);
  w.U8(kStreamRelayKind);
  w.U32(objectId);
  w.F64(serverTime);
  // The count is one byte, so callers must pass no more than 255 values; 256 would be written as 0
  // with the floats still following.
  w.U8(static_cast<std::uint8_t>(values.size()));
  for (float f : values) w.F32(f);
}

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes) {
  return DecodeVariant<ClientMessage>(bytes, kClientKindBase,
                                      std::make_index_sequence<std::variant_size_v<ClientMessage>>{});
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes) {
  return DecodeVariant<ServerMessage>(bytes, kServerKindBase,
                                      std::make_index_sequence<std::variant_size_v<ServerMessage>>{});
}

namespace {
// Limits apply to two kinds of value: a double must be finite, and a string must be at most
// kMaxStringBytes long. Other alternatives pass as they are.
bool FitsValue(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return std::isfinite(*d);
  const auto* s = std::get_if<std::string>(&v);
  return s == nullptr || s->size() <= kMaxStringBytes;
}
}  // namespace

bool FitsWire(const ValueList& values) {
  if (values.size() > kMaxValues) return false;
  for (const auto& v : values)
    if (!FitsValue(v)) return false;
  return true;
}

// An empty key is refused here because the reader of SetPlayerProperty fails on one.
bool FitsWire(const std::string& key, const Value& value) {
  return !key.empty() && key.size() <= kMaxKeyBytes && FitsValue(value);
}

bool FitsWire(const Properties& properties) {
  if (properties.size() > kMaxProperties) return false;
  for (const auto& [key, value] : properties)
    if (!FitsWire(key, value)) return false;
  return true;
}

}  // namespace room

#include "room/RoomHub.h"

#include <algorithm>

namespace room {

struct RoomHub::Peer {
  PeerId id = 0;
  bool greeted = false;
  std::string appVersion;
  std::string name;
  Properties properties;
  // Null outside a room, and then number is 0 as well; Join and Leave change the two together.
  Room* room = nullptr;
  std::int32_t number = 0;
  std::size_t strikes = 0;
};

struct RoomHub::Room {
  struct Object {
    std::string prefab;
    Vec3 position;
    Quat rotation;
    std::uint8_t group = 0;
    // Means something only once streamed is true, since 0 could also be a real first sequence
    // number.
    std::uint32_t lastSequence = 0;
    bool streamed = false;
  };

  std::uint64_t serial = 0;
  std::string name;
  std::string appVersion;
  std::uint8_t maxPlayers = 2;
  bool open = true;
  bool visible = true;
  bool joinable = false;  // as last counted in joinableRooms_
  Properties properties;
  // 0 means nobody hosts yet; player numbers start at 1, so it cannot be mistaken for a member.
  std::int32_t host = 0;
  // Only ever counts up, so a number is not reused while the room lives: if player 2 leaves a room
  // of two, the next to join becomes 3. Object ids encode their owner's number, so a newcomer
  // cannot end up owning a former member's ids.
  std::int32_t nextNumber = 1;
  std::vector<Peer*> members;  // in joining order, which decides who inherits the host role
  std::map<std::uint32_t, Object> objects;

  bool Full() const { return members.size() >= maxPlayers; }
};

// The sink and the counters are kept by reference and must outlive the hub.
RoomHub::RoomHub(HubLimits limits, Sink& sink, std::function<double()> clock, ServerCounters& counters)
    : limits_(limits), sink_(sink), clock_(std::move(clock)), counters_(counters) {
  // Larger rooms would not fit the member list of the join reply.
  limits_.maxRoomCapacity = std::min(limits_.maxRoomCapacity, kMaxPlayersPerRoom);
}

// Defined here because the owning maps can only destroy Room and Peer where both types are
// complete.
RoomHub::~RoomHub() = default;

// Waiting peers are all peers minus the greeted ones: with 5000 peers, 3976 of them players, 1024
// are waiting and the default limit refuses the next connection.
bool RoomHub::Accept(PeerId id) {
  if (peers_.size() - players_ >= limits_.maxWaiting || peers_.contains(id)) return false;
  auto peer = std::make_unique<Peer>();
  peer->id = id;
  peers_.emplace(id, std::move(peer));
  counters_.waitingPeers.store(peers_.size() - players_, std::memory_order_relaxed);
  return true;
}

bool RoomHub::Greeted(PeerId id) const {
  auto it = peers_.find(id);
  return it != peers_.end() && it->second->greeted;
}

// Not the opposite of Greeted: for an unknown id both return false.
bool RoomHub::Waiting(PeerId id) const {
  auto it = peers_.find(id);
  return it != peers_.end() && !it->second->greeted;
}

// Unknown ids are ignored, so a second drop of a peer already removed by a kick does nothing.
void RoomHub::Drop(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // Must come before the erase, because the room still points at this peer and the others have to
  // be told.
  Leave(*it->second);
  if (it->second->greeted) --players_;
  peers_.erase(it);
  counters_.peers.store(players_, std::memory_order_relaxed);
  counters_.waitingPeers.store(peers_.size() - players_, std::memory_order_relaxed);
}

// With the default limit of 4, three bad messages are tolerated and the fourth removes the peer.
// The reference is then dangling, so callers must return without touching the peer again.
void RoomHub::Strike(Peer& peer) {
  if (++peer.strikes < limits_.strikesBeforeKick) return;
  ServerCounters::Bump(counters_.kickedPeers);
  const PeerId id = peer.id;
  // Forget the peer before the transport finishes the disconnect, so nothing it still has in
  // flight can reach a room.
  Drop(id);
  sink_.Kick(id, DisconnectReason::Misbehaving);
}

void RoomHub::RejectOversized(PeerId id) {
  ServerCounters::Bump(counters_.oversizedDropped);
  if (auto it = peers_.find(id); it != peers_.end()) Strike(*it->second);
}

void RoomHub::Receive(PeerId id, Channel, std::span<const std::uint8_t> bytes) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& peer = *it->second;
  ServerCounters::Bump(counters_.messagesIn);
  // Stream updates skip the general decoder and reuse one scratch message. The content decides the
  // path, not the channel the bytes came in on.
  if (IsStreamUpdate(bytes)) {
    if (!DecodeStreamUpdate(bytes, streamScratch_)) {
      ServerCounters::Bump(counters_.malformedDropped);
      Strike(peer);
      return;
    }
    if (!peer.greeted) {
      Unauthorized();
      return;
    }
    Handle(peer, streamScratch_);
    return;
  }
  auto message = DecodeClientMessage(bytes);
  if (!message) {
    ServerCounters::Bump(counters_.malformedDropped);
    Strike(peer);
    return;
  }
  // Until the greeting names the application version, nothing else is accepted, otherwise
  // clients of different versions could meet.
  if (!peer.greeted && !std::holds_alternative<msg::Hello>(*message)) {
    Unauthorized();
    return;
  }
  std::visit([this, &peer](auto& m) { Handle(peer, m); }, *message);
}

// Counts a well-formed message that is not allowed in the peer's present state. The sender gets
// neither a reply nor a strike.
bool RoomHub::Unauthorized() {
  ServerCounters::Bump(counters_.unauthorizedDropped);
  return false;
}

void RoomHub::Handle(Peer& peer, msg::Hello& m) {
  if (peer.greeted || m.appVersion.empty()) {
    Unauthorized();
    return;
  }
  if (players_ >= limits_.maxPlayers) {
    ServerCounters::Bump(counters_.rejectedPeers);
    // Copied first, because Drop destroys the peer and the kick still needs its id.
    const PeerId id = peer.id;
    Drop(id);
    sink_.Kick(id, DisconnectReason::ServerFull);
    return;
  }
  peer.greeted = true;
  ++players_;
  counters_.peers.store(players_, std::memory_order_relaxed);
  counters_.waitingPeers.store(peers_.size() - players_, std::memory_order_relaxed);
  peer.appVersion = std::move(m.appVersion);
  peer.name = std::move(m.playerName);
  peer.properties = std::move(m.playerProperties);
  SendTo(peer, msg::Welcome{clock_()});
}

// Kept up to date at every change, so a service of several hosts can send arrivals to one where a
// partner waits.
void RoomHub::Recount(Room& room, bool gone) {
  const bool joinable = !gone && room.open && room.visible && !room.Full();
  if (joinable == room.joinable) return;
  room.joinable = joinable;
  joinable ? ++joinableRooms_ : --joinableRooms_;
  counters_.joinableRooms.store(joinableRooms_, std::memory_order_relaxed);
}

void RoomHub::Handle(Peer& peer, msg::JoinRandom& m) {
  if (peer.room) {
    SendTo(peer, msg::JoinRandomFailed{ErrorCode::WrongState});
    return;
  }
  for (auto& aged : roomsByAge_) {
    auto& room = aged.second;
    if (room->appVersion != peer.appVersion || !room->open || !room->visible || room->Full()) continue;
    // Each filter entry must exist in the room with an equal value; extra room properties do not
    // matter. An empty filter therefore accepts any room that passed the checks above.
    const bool matches = std::all_of(m.filter.begin(), m.filter.end(), [&](const auto& entry) {
      auto found = room->properties.find(entry.first);
      return found != room->properties.end() && found->second == entry.second;
    });
    if (!matches) continue;
    Join(peer, *room, false);
    return;
  }
  SendTo(peer, msg::JoinRandomFailed{ErrorCode::NoMatch});
}

void RoomHub::Handle(Peer& peer, msg::CreateRoom& m) {
  if (peer.room) {
    SendTo(peer, msg::CreateRoomFailed{ErrorCode::WrongState});
    return;
  }
  if (m.maxPlayers < 1 || m.maxPlayers > limits_.maxRoomCapacity) {
    SendTo(peer, msg::CreateRoomFailed{ErrorCode::BadRequest});
    return;
  }
  // Names are unique across all application versions, since the map is keyed by name alone.
  if (!m.name.empty() && rooms_.contains(m.name)) {
    SendTo(peer, msg::CreateRoomFailed{ErrorCode::NameTaken});
    return;
  }
  if (rooms_.size() >= limits_.maxRooms) {
    SendTo(peer, msg::CreateRoomFailed{ErrorCode::RoomLimit});
    return;
  }
  const std::uint64_t serial = nextRoomSerial_++;
  std::string name = m.name;
  if (name.empty()) {
    name = "room-" + std::to_string(serial);
    // A client may have picked that very name earlier; skip ahead until it is free.
    while (rooms_.contains(name)) name = "room-" + std::to_string(nextRoomSerial_++);
  }
  auto room = std::make_unique<Room>();
  room->serial = serial;
  room->name = name;
  room->appVersion = peer.appVersion;
  room->maxPlayers = m.maxPlayers;
  room->open = m.open;
  room->visible = m.visible;
  room->properties = std::move(m.properties);
  // The Room stays at the same heap address when its owner moves into the map, so this reference
  // and the pointer in the age index remain valid.
  Room& ref = *room;
  roomsByAge_.emplace(serial, room.get());
  rooms_.emplace(name, std::move(room));
  counters_.rooms.store(rooms_.size(), std::memory_order_relaxed);
  Join(peer, ref, true);
}

void RoomHub::Join(Peer& peer, Room& room, bool created) {
  peer.room = &room;
  peer.number = room.nextNumber++;
  room.members.push_back(&peer);
  Recount(room);
  // The creator hosts; a room whose host left already passed the role on, so only an empty
  // room's first member takes it here.
  if (room.host == 0) room.host = peer.number;

  msg::RoomJoined joined;
  joined.name = room.name;
  joined.maxPlayers = room.maxPlayers;
  joined.open = room.open;
  joined.visible = room.visible;
  joined.created = created;
  joined.localPlayer = peer.number;
  joined.host = room.host;
  joined.properties = room.properties;
  for (Peer* member : room.members)
    joined.players.push_back({member->number, member->name, member->properties});
  SendTo(peer, joined);
  // A late joiner still has to see what the others already placed in the room.
  for (const auto& [id, object] : room.objects)
    SendTo(peer, msg::ObjectCreated{id, ObjectOwner(id), object.prefab, object.position, object.rotation,
                                    object.group});
  SendToRoom(room, msg::PlayerEntered{{peer.number, peer.name, peer.properties}}, &peer);
}

void RoomHub::Leave(Peer& peer) {
  Room* room = peer.room;
  if (!room) return;
  room->members.erase(std::remove(room->members.begin(), room->members.end(), &peer), room->members.end());
  std::erase_if(room->objects, [&](const auto& entry) { return ObjectOwner(entry.first) == peer.number; });
  const std::int32_t number = peer.number;
  peer.room = nullptr;
  peer.number = 0;
  Recount(*room, room->members.empty());
  if (room->members.empty()) {
    roomsByAge_.erase(room->serial);
    rooms_.erase(room->name);
    counters_.rooms.store(rooms_.size(), std::memory_order_relaxed);
    return;
  }
  SendToRoom(*room, msg::PlayerLeft{number});
  if (room->host == number) {
    room->host = room->members.front()->number;
    SendToRoom(*room, msg::HostChanged{room->host});
  }
}

void RoomHub::Handle(Peer& peer, msg::LeaveRoom&) {
  if (!peer.room) {
    Unauthorized();
    return;
  }
  Leave(peer);
  SendTo(peer, msg::RoomLeft{});
}

void RoomHub::Handle(Peer& peer, msg::SetRoomFlags& m) {
  if (!peer.room) {
    Unauthorized();
    return;
  }
  // Closing only keeps strangers out; the members go on playing in it.
  peer.room->open = m.open;
  peer.room->visible = m.visible;
  Recount(*peer.room);
  SendToRoom(*peer.room, msg::RoomFlagsChanged{m.open, m.visible});
}

void RoomHub::Handle(Peer& peer, msg::SendRpc& m) {
  if (!peer.room) {
    Unauthorized();
    return;
  }
  // The sender is always the server's own record of the peer, never a claim in the message.
  const ServerMessage delivered =
      msg::RpcDelivered{peer.number, clock_(), std::move(m.name), std::move(m.args)};
  // With AllViaServer the sender gets its own call back too; for any other target it is left out.
  const Peer* except = m.target == RpcTarget::AllViaServer ? nullptr : &peer;
  SendToRoom(*peer.room, delivered, except);
}

void RoomHub::Handle(Peer& peer, msg::Instantiate& m) {
  Room* room = peer.room;
  // The client picks the id, so it must carry the sender's own number and be unused in this room.
  if (!room || ObjectOwner(m.objectId) != peer.number || room->objects.contains(m.objectId)) {
    Unauthorized();
    return;
  }
  const auto owned = std::count_if(room->objects.begin(), room->objects.end(), [&](const auto& entry) {
    return ObjectOwner(entry.first) == peer.number;
  });
  if (static_cast<std::size_t>(owned) >= limits_.maxObjectsPerPlayer) {
    Unauthorized();
    return;
  }
  // The prefab is copied here and moved into the message below, so this step has to come first.
  room->objects[m.objectId] = Room::Object{m.prefab, m.position, m.rotation, m.group, 0, false};
  SendToRoom(*room, msg::ObjectCreated{m.objectId, peer.number, std::move(m.prefab), m.position, m.rotation,
                                       m.group});
}

void RoomHub::Handle(Peer& peer, msg::StreamUpdate& m) {
  Room* room = peer.room;
  if (!room || ObjectOwner(m.objectId) != peer.number) {
    Unauthorized();
    return;
  }
  auto it = room->objects.find(m.objectId);
  if (it == room->objects.end()) {
    Unauthorized();
    return;
  }
  auto& object = it->second;
  // The first update passes whatever its sequence; later ones must be strictly newer. After 7,
  // another 7 or a 6 is dropped and 9 goes through, after which a late 8 is dropped. The values
  // are relayed but not stored.
  if (object.streamed && m.sequence <= object.lastSequence) {
    ServerCounters::Bump(counters_.outOfOrderDropped);
    return;
  }
  object.streamed = true;
  object.lastSequence = m.sequence;
  EncodeStreamRelay(m.objectId, clock_(), m.values, sendBuffer_);
  SendBufferToRoom(*room, &peer, Channel::Stream);
}

void RoomHub::Handle(Peer& peer, msg::SetPlayerProperty& m) {
  Room* room = peer.room;
  // Player 0 is "myself", the only player one can set outside a room (before matchmaking).
  const bool self = m.player == 0 || (room && m.player == peer.number);
  // Naming any number other than 0 outside a room finds no target and is refused.
  Peer* target = self ? &peer : room ? Member(*room, m.player) : nullptr;
  if (!target) {
    Unauthorized();
    return;
  }
  // The limit applies to new keys only, so a player holding the maximum can still change existing
  // values.
  if (!target->properties.contains(m.key) && target->properties.size() >= limits_.maxPropertiesPerPlayer) {
    Unauthorized();
    return;
  }
  target->properties[m.key] = m.value;
  // Outside a room nobody is told now; the stored value reaches others in the player data sent on
  // joining.
  if (!room) return;
  SendToRoom(*room,
             msg::PlayerPropertyChanged{target->number, peer.number, std::move(m.key), std::move(m.value)});
}

void RoomHub::Handle(Peer& peer, msg::TimeRequest& m) {
  // The client's own time is echoed so it can measure the round trip without the server keeping
  // any state.
  SendTo(peer, msg::TimeReply{m.clientTime, clock_()}, Channel::Clock);
}

RoomHub::Peer* RoomHub::Member(Room& room, std::int32_t number) {
  for (Peer* member : room.members)
    if (member->number == number) return member;
  return nullptr;
}

// The sink receives a view of the shared buffer, so it must copy or finish with the bytes before
// returning.
void RoomHub::SendTo(Peer& peer, const ServerMessage& m, Channel channel) {
  EncodeInto(m, sendBuffer_);
  ServerCounters::Bump(counters_.messagesOut);
  sink_.Send(peer.id, channel, sendBuffer_);
}

void RoomHub::SendToRoom(Room& room, const ServerMessage& m, const Peer* except, Channel channel) {
  EncodeInto(m, sendBuffer_);
  SendBufferToRoom(room, except, channel);
}

// The message must already be encoded in the send buffer. The counter rises once per recipient: a
// room of four with one member excepted adds 3.
void RoomHub::SendBufferToRoom(Room& room, const Peer* except, Channel channel) {
  recipients_.clear();
  for (const Peer* member : room.members)
    if (member != except) recipients_.push_back(member->id);
  if (recipients_.empty()) return;
  ServerCounters::Bump(counters_.messagesOut, recipients_.size());
  sink_.SendToMany(recipients_, channel, sendBuffer_);
}

}  // namespace room

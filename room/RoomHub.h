#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "room/Protocol.h"
#include "room/ServerStats.h"

namespace room {

struct HubLimits {
  std::size_t maxPlayers = 4096;  // clients that have greeted
  // Connections that have not greeted yet. They hold no player's place, so a flood of connections
  // that never greet cannot keep players out; past this many, new connections are refused.
  std::size_t maxWaiting = 1024;
  std::size_t maxRooms = 2048;
  std::size_t maxRoomCapacity = 16;  // the largest capacity a room may ask for
  std::size_t maxObjectsPerPlayer = 64;
  std::size_t maxPropertiesPerPlayer = 32;
  std::size_t strikesBeforeKick = 4;  // garbage messages a peer may send before it is let go
};

// Everything the room service decides, free of any transport: peers are plain numbers,
// messages are bytes, and replies leave through the Sink. The ENet server feeds it from its
// thread; tests can drive it directly.
class RoomHub {
 public:
  using PeerId = std::uint32_t;

  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void Send(PeerId to, Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // One message for several peers; a transport that can share one packet among them
    // overrides this.
    virtual void SendToMany(std::span<const PeerId> to, Channel channel,
                            std::span<const std::uint8_t> bytes) {
      for (PeerId peer : to) Send(peer, channel, bytes);
    }
    virtual void Kick(PeerId peer, DisconnectReason reason) = 0;
  };

  RoomHub(HubLimits limits, Sink& sink, std::function<double()> clock, ServerCounters& counters);
  ~RoomHub();

  // A new connection, waiting for its greeting; false when too many are waiting already. Its
  // greeting is turned away ("server full") when the server holds as many players as it may.
  bool Accept(PeerId peer);
  void Receive(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes);
  // A message the transport refused for its size; it still counts against the sender.
  void RejectOversized(PeerId peer);
  void Drop(PeerId peer);

  std::size_t RoomCount() const { return rooms_.size(); }
  // Rooms a random join could enter now: open, visible and not full.
  std::size_t JoinableRoomCount() const { return joinableRooms_; }
  std::size_t PeerCount() const { return peers_.size(); }
  std::size_t PlayerCount() const { return players_; }
  bool Greeted(PeerId peer) const;
  // Connected and not greeted yet.
  bool Waiting(PeerId peer) const;

 private:
  struct Room;
  struct Peer;

  void Strike(Peer& peer);
  void Handle(Peer& peer, msg::Hello& m);
  void Handle(Peer& peer, msg::JoinRandom& m);
  void Handle(Peer& peer, msg::CreateRoom& m);
  void Handle(Peer& peer, msg::LeaveRoom& m);
  void Handle(Peer& peer, msg::SetRoomFlags& m);
  void Handle(Peer& peer, msg::SendRpc& m);
  void Handle(Peer& peer, msg::Instantiate& m);
  void Handle(Peer& peer, msg::StreamUpdate& m);
  void Handle(Peer& peer, msg::SetPlayerProperty& m);
  void Handle(Peer& peer, msg::TimeRequest& m);

  void Join(Peer& peer, Room& room, bool created);
  void Recount(Room& room, bool gone = false);
  void Leave(Peer& peer);
  Peer* Member(Room& room, std::int32_t number);
  bool Unauthorized();

  void SendTo(Peer& peer, const ServerMessage& m, Channel channel = Channel::Control);
  void SendToRoom(Room& room, const ServerMessage& m, const Peer* except = nullptr,
                  Channel channel = Channel::Control);
  // Sends what is in sendBuffer_ to every member but `except`.
  void SendBufferToRoom(Room& room, const Peer* except, Channel channel);

  HubLimits limits_;
  Sink& sink_;
  std::function<double()> clock_;
  ServerCounters& counters_;
  std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
  std::size_t players_ = 0;  // greeted peers
  std::size_t joinableRooms_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
  // Rooms in creation order, so random joins fill the oldest open room first.
  std::map<std::uint64_t, Room*> roomsByAge_;
  std::uint64_t nextRoomSerial_ = 1;
  // Kept between messages so the steady stream of updates allocates nothing on its way through.
  msg::StreamUpdate streamScratch_;
  std::vector<std::uint8_t> sendBuffer_;
  std::vector<PeerId> recipients_;
};

}  // namespace room

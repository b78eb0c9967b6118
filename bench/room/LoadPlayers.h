#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace room::bench {

// Load players that share one ENet host (one socket) and speak the room protocol themselves:
// connect through the cookie exchange, greet, open or join a two-player room, place a mower and
// stream its state. With a RoomClient each, 10,000 players cost a socket read per player per
// poll and the load program ran out of CPU before the service did; here one service call per
// tick reads every player's datagrams. Players 0, 2, 4, ... open the rooms, the odd ones join.
class LoadPlayers {
 public:
  enum class Stage { Asking, Connecting, Greeting, Greeted, Joining, InRoom };

  LoadPlayers(std::uint16_t servicePort, int count, std::function<std::vector<float>()> stamp,
              std::function<void(const std::vector<float>&)> onRelay);
  ~LoadPlayers();
  LoadPlayers(const LoadPlayers&) = delete;
  LoadPlayers& operator=(const LoadPlayers&) = delete;

  // Reads what has arrived, answers it, sends the streams that are due and flushes.
  void Pump();
  // Even players open their rooms; then odd ones join at random (opening one when none is open).
  void OpenRooms();
  void JoinRooms();
  void StartStreams(double rate);

  // Players of the given parity (0 even, 1 odd, 2 all) that have reached `stage` or beyond.
  std::size_t Reached(Stage stage, int parity = 2) const;
  std::size_t Count() const { return players_.size(); }

 private:
  struct Player {
    Stage stage = Stage::Asking;
    ENetPeer* peer = nullptr;
    std::uint64_t nonce = 0;
    std::uint32_t objectId = 0;
    std::uint32_t sequence = 0;
    double nextStreamAt = 0;
  };

  static int CatchCookie(ENetHost* host, ENetEvent* event);
  void Ask(std::size_t i);
  void Handle(std::size_t i, const std::uint8_t* data, std::size_t size);
  void Send(std::size_t i, const std::vector<std::uint8_t>& bytes, bool reliable);

  std::uint16_t servicePort_;
  std::uint32_t serviceIp_ = 0;
  ENetHost* host_ = nullptr;
  std::vector<Player> players_;
  std::function<std::vector<float>()> stamp_;
  std::function<void(const std::vector<float>&)> onRelay_;
  double streamPeriod_ = 0;
  // 0: nothing asked yet; 1: even players open rooms; 2: odd ones join too. A player that lost
  // its connection and greets again picks up where the others are.
  int phase_ = 0;
  double nextAskAt_ = 0;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace room::bench

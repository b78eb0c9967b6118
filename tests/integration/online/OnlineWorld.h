#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/NullUIRenderer.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "room/RoomServer.h"

namespace room::test {
class RecordingClient;
}

namespace mowrace::test {

// One player of the online race as the game composes it: a session manager over our room client and a
// VS race manager speaking through it, with its own identity, and every event it raises written down.
struct OnlinePlayer {
  game::RoomSessionManager* session = nullptr;
  game::VSRaceManager* vs = nullptr;
  std::string name;
  game::VSRaceManager::Identity identity;
  // "state:JoinedRoom", "members:2/2", "name:alice", "room:…", "fail", in the order raised.
  std::vector<std::string> events;
  std::vector<std::string> stages;
  std::vector<double> startTimes;
  std::vector<int> results;

  int Count(const std::string& event) const;
  // Events raised since `from` (an index into events).
  std::vector<std::string> Since(std::size_t from) const;
};

// The engine with the game's data, a fresh player profile, the UI root, and our room server on loopback.
// Players are engine objects of the world; frames advance the engine 1/60 s a frame and give the network
// a moment in real time, so every callback arrives through the game's own per-frame dispatch.
class OnlineWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  OnlineWorld();
  ~OnlineWorld();

  OnlinePlayer& AddPlayer(const std::string& name, int userId, int attachmentId);
  // Frames until `done` holds; false when `seconds` of real time passed first. `raw` clients are
  // serviced every frame too.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0,
                std::vector<room::test::RecordingClient*> raw = {});
  void RunFor(double seconds, std::vector<room::test::RecordingClient*> raw = {});
  // Both players connected and in one room, `first` the host.
  bool Meet(OnlinePlayer& first, OnlinePlayer& second);

  std::uint16_t port() const { return port_; }
  room::RoomServer& server() { return *server_; }
  engine::Engine& engine() { return engine_; }
  const std::filesystem::path& profile() const { return profile_; }

 private:
  std::filesystem::path profile_;
  engine::Engine engine_;
  engine::NullUIRenderer renderer_;
  std::unique_ptr<room::RoomServer> server_;
  std::uint16_t port_ = 0;
  std::vector<std::unique_ptr<OnlinePlayer>> players_;
};

std::string ToString(game::RoomSessionManager::State state);

}  // namespace mowrace::test

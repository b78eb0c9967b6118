#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "room/ServerStats.h"

// Tells the game's HTTP tier, every interval, where this room service is and how full: the tier
// hands searching players the least-loaded service it has heard from lately. Runs on a thread of
// its own; a tier that does not answer costs one line in the log, and the next announcement tries
// again.
class Announcer {
 public:
  struct Settings {
    std::string baseUrl;         // the tier's script address, "http://host:port/api"
    std::string key;             // the announce key, not the game's access key
    std::string publicAddress;   // "host:port" players connect to
    std::uint64_t capacity = 0;  // players this service holds at most
    std::chrono::milliseconds interval{1000};
  };

  // Throws std::invalid_argument for an address that is not http://host[:port][/path].
  Announcer(Settings settings, std::function<room::ServerStats()> stats,
            std::function<void(const std::string&)> log);
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  void Start();
  // Announces the service full, so the tier stops handing it out at once, and joins the thread.
  void Stop();

 private:
  // The HTTP status of the answer, 0 when none came.
  int Announce(std::uint64_t players, std::uint64_t rooms, std::uint64_t waiting);
  void Run();

  Settings settings_;
  std::string origin_;  // "http://host:port"
  std::string path_;    // ".../room_announce"
  std::function<room::ServerStats()> stats_;
  std::function<void(const std::string&)> log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

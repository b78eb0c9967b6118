#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sockaddr_un;

namespace platform {

// One running copy of the game per player. The first copy holds a lock file and listens on a Unix
// socket beside it, in a folder only this user can enter; a later copy finds the lock taken and hands
// its message (a link's query, or a request to come to the front) to the first one, then ends.
//
// The listener runs on a thread of its own and never waits on a client: each connection has a size
// cap and a deadline, a few connections at most are served at once, and only complete, well-formed
// messages from this same user reach the queue, which the game empties on its main thread.
class InstanceChannel {
 public:
  struct Message {
    enum class Kind { Link, Front };
    Kind kind = Kind::Front;
    std::string query;  // for Kind::Link: a query IncomingLink::FromQuery accepts
  };

  struct Limits {
    // One message line, newline included; a client sending more is dropped.
    size_t maxMessageBytes = 2048;
    // From accept to the message's last byte; a slower client is dropped.
    std::chrono::milliseconds clientDeadline{2000};
    // Connections served at once; more are closed as they arrive.
    int maxClients = 8;
    // Messages waiting for the main thread; more are refused until it has taken them.
    size_t maxQueued = 16;
  };

  using Environment = std::function<std::optional<std::string>(const char* name)>;

  // Where the channel lives: "$XDG_RUNTIME_DIR/mowrace" when XDG_RUNTIME_DIR is an absolute path to a
  // folder of this user that no one else may enter, otherwise "/tmp/mowrace-<uid>". The folder is
  // created with mode 0700; nothing when it cannot be made private (another user's, a symlink…), with
  // the reason in `error`.
  static std::optional<std::filesystem::path> RuntimeDirectory(const Environment& environment,
                                                               std::string& error);
  static std::optional<std::filesystem::path> RuntimeDirectory(std::string& error);

  // The channel's name for one player's saved state: a short hash of the profile folder, so each
  // --profile (and each test's own profile folder) is a separate player with a separate first copy.
  static std::string NameForProfile(const std::filesystem::path& profileDirectory);

  // What Claim found.
  enum class Claim { First, AnotherIsRunning, Failed };

  InstanceChannel(std::filesystem::path directory, std::string name, Limits limits);
  InstanceChannel(std::filesystem::path directory, std::string name);
  ~InstanceChannel();  // stops listening and removes the socket when this copy was the first
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Takes the lock and starts listening (First), or finds another copy holding it. Failed (reason in
  // `error`) when the folder's files cannot be used; the game then runs on its own.
  Claim TryClaim(std::string& error);

  // On the copy that is not first: delivers `message` and waits for the first copy's answer. False
  // with the reason when nobody takes it within `timeout`.
  bool Send(const Message& message, std::chrono::milliseconds timeout, std::string& error) const;

  // On the first copy, from the main thread: the messages that arrived since the last call.
  std::vector<Message> Take();

  std::filesystem::path SocketPath() const;

 private:
  class Listener;
  enum class Attempt { kAccepted, kRefused, kNoAnswer };
  Attempt SendOnce(const sockaddr_un& address, const std::string& line,
                   std::chrono::steady_clock::time_point deadline, std::string& error) const;

  std::filesystem::path directory_;
  std::string name_;
  Limits limits_;
  int lockFd_ = -1;
  std::unique_ptr<Listener> listener_;
};

}  // namespace platform

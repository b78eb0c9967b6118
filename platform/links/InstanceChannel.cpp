#include "platform/links/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/links/IncomingLink.h"
#include "platform/prefs/PrivateFile.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLinkPrefix = "link ";
constexpr const char* kFrontLine = "front";
constexpr const char* kAccepted = "ok\n";
constexpr const char* kRefused = "no\n";
constexpr int kBacklog = 16;

std::string Reason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// Another user's process can never get this far (the folder is 0700), but the kernel can tell for
// certain, so ask it.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool PrivateFolderOfThisUser(const std::filesystem::path& dir) {
  struct stat info {};
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

std::optional<InstanceChannel::Message> ReadMessage(std::string_view line) {
  if (line == kFrontLine) return InstanceChannel::Message{InstanceChannel::Message::Kind::Front, {}};
  const std::string_view prefix = kLinkPrefix;
  if (!line.starts_with(prefix)) return std::nullopt;
  const std::string_view query = line.substr(prefix.size());
  if (!IncomingLink::FromQuery(query).Usable()) return std::nullopt;
  return InstanceChannel::Message{InstanceChannel::Message::Kind::Link, std::string(query)};
}

}  // namespace

// The first copy's side: a poll loop over the listening socket, the clients and a wake-up event.
class InstanceChannel::Listener {
 public:
  Listener(int listenFd, Limits limits) : listenFd_(listenFd), limits_(limits) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
  }

  ~Listener() {
    const std::uint64_t one = 1;
    if (write(wakeFd_, &one, sizeof one) < 0) {
      // The event cannot fail short of a closed descriptor; the loop also ends on its next wake-up.
    }
    thread_.join();
    close(wakeFd_);
    close(listenFd_);
  }

  std::vector<Message> Take() {
    std::lock_guard lock(mutex_);
    std::vector<Message> taken;
    taken.swap(queue_);
    return taken;
  }

 private:
  struct Client {
    int fd;
    std::string bytes;
    Clock::time_point deadline;
  };

  void Run() {
    std::vector<Client> clients;
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign({{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}});
      int timeout = -1;
      for (const Client& client : clients) {
        fds.push_back({client.fd, POLLIN, 0});
        const int left = MillisecondsUntil(client.deadline);
        timeout = timeout < 0 ? left : std::min(timeout, left);
      }
      if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
      if (fds[0].revents != 0) break;
      // Clients first: fds[2 + i] belongs to clients[i] as they were when polled.
      std::vector<Client> kept;
      for (size_t i = 0; i < clients.size(); ++i) {
        Client& client = clients[i];
        const bool done = fds[2 + i].revents != 0 ? Serve(client) : Clock::now() >= client.deadline;
        if (done) {
          close(client.fd);
        } else {
          kept.push_back(std::move(client));
        }
      }
      clients.swap(kept);
      if (fds[1].revents & POLLIN) Accept(clients);
    }
    for (const Client& client : clients) close(client.fd);
  }

  void Accept(std::vector<Client>& clients) {
    for (;;) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // Out of descriptors or memory, the connection stays queued and the socket stays readable:
        // pause instead of spinning on it. Only this thread waits; the game never does.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return;
      }
      if (static_cast<int>(clients.size()) >= limits_.maxClients || !PeerIsThisUser(fd)) {
        close(fd);
        continue;
      }
      clients.push_back({fd, {}, Clock::now() + limits_.clientDeadline});
    }
  }

  // Reads what has arrived; true when the client is finished with (answered, gone, or over its cap).
  bool Serve(Client& client) {
    char buffer[512];
    for (;;) {
      const size_t room = limits_.maxMessageBytes - client.bytes.size();
      const ssize_t n = recv(client.fd, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
      if (n == 0) return true;
      client.bytes.append(buffer, static_cast<size_t>(n));
      const size_t newline = client.bytes.find('\n');
      if (newline != std::string::npos) {
        Answer(client.fd, std::string_view(client.bytes).substr(0, newline));
        return true;
      }
      if (client.bytes.size() >= limits_.maxMessageBytes) return true;
    }
  }

  void Answer(int fd, std::string_view line) {
    bool accepted = false;
    if (auto message = ReadMessage(line)) {
      std::lock_guard lock(mutex_);
      if (queue_.size() < limits_.maxQueued) {
        queue_.push_back(std::move(*message));
        accepted = true;
      }
    }
    const char* reply = accepted ? kAccepted : kRefused;
    // Three bytes into an empty socket buffer; a client that cannot take them loses its answer.
    if (send(fd, reply, std::strlen(reply), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
      // Nothing to do: the client learns from the closed connection that it was not answered.
    }
  }

  int listenFd_;
  int wakeFd_ = -1;
  Limits limits_;
  std::mutex mutex_;
  std::vector<Message> queue_;
  std::thread thread_;
};

std::optional<std::filesystem::path> InstanceChannel::RuntimeDirectory(const Environment& environment,
                                                                       std::string& error) {
  std::filesystem::path dir;
  const auto runtime = environment("XDG_RUNTIME_DIR");
  if (runtime && !runtime->empty() && runtime->front() == '/' && PrivateFolderOfThisUser(*runtime)) {
    dir = std::filesystem::path(*runtime) / "mowrace";
  } else {
    dir = std::filesystem::path("/tmp") / ("mowrace-" + std::to_string(geteuid()));
  }
  if (!PrivateFile::EnsureDirectory(dir, error)) return std::nullopt;
  return dir;
}

std::optional<std::filesystem::path> InstanceChannel::RuntimeDirectory(std::string& error) {
  return RuntimeDirectory(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
      },
      error);
}

std::string InstanceChannel::NameForProfile(const std::filesystem::path& profileDirectory) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(profileDirectory, ec);
  if (ec) path = std::filesystem::absolute(profileDirectory, ec);
  std::string text = path.lexically_normal().string();
  // "…/mowrace/" and "…/mowrace" are one folder.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // FNV-1a: stable between runs and builds, which std::hash need not be.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("instance-") + hex;
}

InstanceChannel::InstanceChannel(std::filesystem::path directory, std::string name, Limits limits)
    : directory_(std::move(directory)), name_(std::move(name)), limits_(limits) {}

InstanceChannel::InstanceChannel(std::filesystem::path directory, std::string name)
    : InstanceChannel(std::move(directory), std::move(name), Limits{}) {}

InstanceChannel::~InstanceChannel() {
  if (listener_) {
    listener_.reset();
    // Removed while the lock is still held, so it can never take away a later first copy's socket.
    unlink(SocketPath().c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

std::filesystem::path InstanceChannel::SocketPath() const {
  return directory_ / (name_ + ".sock");
}

InstanceChannel::Claim InstanceChannel::TryClaim(std::string& error) {
  if (lockFd_ >= 0) return listener_ ? Claim::First : Claim::Failed;
  if (!PrivateFile::EnsureDirectory(directory_, error)) return Claim::Failed;
  sockaddr_un address{};
  if (!FillAddress(SocketPath(), address)) {
    error = "the path " + SocketPath().string() + " is too long for a socket";
    return Claim::Failed;
  }
  const std::filesystem::path lockPath = directory_ / (name_ + ".lock");
  const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (lockFd < 0) {
    error = Reason("cannot open " + lockPath.string());
    return Claim::Failed;
  }
  struct stat info {};
  if (fstat(lockFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(lockFd);
    error = lockPath.string() + " is not a file of this user";
    return Claim::Failed;
  }
  // The kernel drops the lock when its holder ends, however it ends, so a crash leaves no stale claim.
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    if (!held) error = Reason("cannot lock " + lockPath.string());
    close(lockFd);
    return held ? Claim::AnotherIsRunning : Claim::Failed;
  }
  lockFd_ = lockFd;

  // A socket left behind by a copy that crashed answers nobody; the lock says it is ours to replace.
  unlink(SocketPath().c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(SocketPath().c_str(), 0600) != 0 || listen(fd, kBacklog) != 0) {
    error = Reason("cannot listen on " + SocketPath().string());
    if (fd >= 0) close(fd);
    unlink(SocketPath().c_str());
    return Claim::Failed;
  }
  listener_ = std::make_unique<Listener>(fd, limits_);
  return Claim::First;
}

bool InstanceChannel::Send(const Message& message, std::chrono::milliseconds timeout,
                           std::string& error) const {
  sockaddr_un address{};
  if (!FillAddress(SocketPath(), address)) {
    error = "the path " + SocketPath().string() + " is too long for a socket";
    return false;
  }
  const std::string line = (message.kind == Message::Kind::Link ? std::string(kLinkPrefix) + message.query
                                                                : std::string(kFrontLine)) +
                           "\n";
  const Clock::time_point deadline = Clock::now() + timeout;
  // The first copy may hold the lock a moment before it listens, or be busy with other clients and
  // close on us; keep knocking until the deadline. Only a refusal is final.
  for (;;) {
    const Attempt attempt = SendOnce(address, line, deadline, error);
    if (attempt == Attempt::kAccepted) return true;
    if (attempt == Attempt::kRefused || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

InstanceChannel::Attempt InstanceChannel::SendOnce(const sockaddr_un& address, const std::string& line,
                                                   std::chrono::steady_clock::time_point deadline,
                                                   std::string& error) const {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = Reason("cannot make a socket");
    return Attempt::kRefused;
  }
  auto fail = [&](Attempt attempt, const std::string& why) {
    close(fd);
    error = why;
    return attempt;
  };
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail(Attempt::kNoAnswer, Reason("the running game does not answer on " + SocketPath().string()));
  if (!PeerIsThisUser(fd))
    return fail(Attempt::kRefused, "the socket " + SocketPath().string() + " belongs to another user");

  size_t sent = 0;
  while (sent < line.size()) {
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, MillisecondsUntil(deadline)) <= 0 && Clock::now() >= deadline)
      return fail(Attempt::kNoAnswer, "the running game did not take the message in time");
    const ssize_t n = send(fd, line.data() + sent, line.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return fail(Attempt::kNoAnswer, Reason("cannot send to the running game"));
    if (n > 0) sent += static_cast<size_t>(n);
  }
  std::string reply;
  while (reply.find('\n') == std::string::npos && reply.size() <= 8) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, MillisecondsUntil(deadline)) <= 0 && Clock::now() >= deadline)
      return fail(Attempt::kNoAnswer, "the running game did not answer in time");
    char buffer[16];
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return fail(Attempt::kNoAnswer, "the running game closed the connection without an answer");
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return fail(Attempt::kNoAnswer, Reason("cannot read the running game's answer"));
    if (n > 0) reply.append(buffer, static_cast<size_t>(n));
  }
  if (reply != kAccepted) return fail(Attempt::kRefused, "the running game refused the message");
  close(fd);
  return Attempt::kAccepted;
}

std::vector<InstanceChannel::Message> InstanceChannel::Take() {
  return listener_ ? listener_->Take() : std::vector<Message>{};
}

}  // namespace platform

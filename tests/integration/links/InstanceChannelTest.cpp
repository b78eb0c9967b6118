// The single-instance channel: the first copy listens, later copies hand over and go; what other
// processes send on the socket never stalls or breaks the first copy.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "platform/links/InstanceChannel.h"
#include "platform/links/LinkIntake.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::InstanceChannel;
using Message = InstanceChannel::Message;
using namespace std::chrono_literals;

class InstanceChannelTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }

  // Raw client: connects to the first copy's socket, as any process of this user could.
  int Connect(const InstanceChannel& channel) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = channel.SocketPath().string();
    std::copy(path.begin(), path.end(), address.sun_path);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
  }

  // Everything the peer sends until it closes (or 3 s pass).
  static std::string ReadToEnd(int fd) {
    timeval wait{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    return text;
  }

  // Takes from the first copy until `count` messages have come (or 3 s pass).
  static std::vector<Message> TakeUntil(InstanceChannel& channel, size_t count) {
    std::vector<Message> all;
    for (int i = 0; i < 300 && all.size() < count; ++i) {
      for (auto& m : channel.Take()) all.push_back(std::move(m));
      if (all.size() < count) std::this_thread::sleep_for(10ms);
    }
    return all;
  }

  fs::path dir_ = mowrace::test::MakeTempDir("links-channel") / "run";
};

TEST_F(InstanceChannelTest, TheSecondCopyHandsItsLinkAndItsFrontRequestToTheFirst) {
  InstanceChannel first(dir_, "instance-a");
  std::string error;
  ASSERT_EQ(first.TryClaim(error), InstanceChannel::Claim::First) << error;

  InstanceChannel second(dir_, "instance-a");
  ASSERT_EQ(second.TryClaim(error), InstanceChannel::Claim::AnotherIsRunning) << error;
  ASSERT_TRUE(second.Send({Message::Kind::Link, "user_id=12&track_id=3"}, 3s, error)) << error;
  ASSERT_TRUE(second.Send({Message::Kind::Front, ""}, 3s, error)) << error;

  const auto taken = TakeUntil(first, 2);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].kind, Message::Kind::Link);
  EXPECT_EQ(taken[0].query, "user_id=12&track_id=3");
  EXPECT_EQ(taken[1].kind, Message::Kind::Front);

  // Only this user may enter the folder or touch the socket.
  struct stat folder {
  }, sock{};
  ASSERT_EQ(stat(dir_.c_str(), &folder), 0);
  ASSERT_EQ(stat(first.SocketPath().c_str(), &sock), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(S_ISSOCK(sock.st_mode));
  EXPECT_EQ(sock.st_mode & 0777, 0600u);

  // A link the game cannot use is refused by the first copy, not queued.
  EXPECT_FALSE(second.Send({Message::Kind::Link, "track_id=3&user_id=12"}, 1s, error));
  EXPECT_TRUE(first.Take().empty());
}

TEST_F(InstanceChannelTest, EachProfileHasItsOwnFirstCopy) {
  const std::string a = InstanceChannel::NameForProfile("/home/p/.local/share/mowrace");
  const std::string b = InstanceChannel::NameForProfile("/home/p/.local/share/mowrace/profiles/two");
  EXPECT_NE(a, b);
  EXPECT_EQ(a, InstanceChannel::NameForProfile("/home/p/.local/share/mowrace/"));
  InstanceChannel first(dir_, a), other(dir_, b);
  std::string error;
  EXPECT_EQ(first.TryClaim(error), InstanceChannel::Claim::First) << error;
  EXPECT_EQ(other.TryClaim(error), InstanceChannel::Claim::First) << error;
}

TEST_F(InstanceChannelTest, AFirstCopyThatEndedOrCrashedLeavesTheClaimFree) {
  std::string error;
  {
    InstanceChannel first(dir_, "instance-a");
    ASSERT_EQ(first.TryClaim(error), InstanceChannel::Claim::First) << error;
  }
  EXPECT_FALSE(fs::exists(dir_ / "instance-a.sock"));
  // A crash leaves its socket behind, bound by nobody; the next copy takes over.
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir_ / "instance-a.sock").string();
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  InstanceChannel next(dir_, "instance-a");
  ASSERT_EQ(next.TryClaim(error), InstanceChannel::Claim::First) << error;
  InstanceChannel later(dir_, "instance-a");
  ASSERT_EQ(later.TryClaim(error), InstanceChannel::Claim::AnotherIsRunning);
  EXPECT_TRUE(later.Send({Message::Kind::Link, "event_id=2"}, 3s, error)) << error;
  EXPECT_EQ(TakeUntil(next, 1).size(), 1u);
}

TEST_F(InstanceChannelTest, NobodyListeningIsReportedWithinTheTimeout) {
  InstanceChannel lonely(dir_, "instance-b");
  std::string error;
  fs::create_directories(dir_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(lonely.Send({Message::Kind::Front, ""}, 300ms, error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(error.empty());
}

struct HostileCase {
  const char* name;
  std::string bytes;  // sent, then the client waits for the answer or the close
  std::string answer;
};

TEST_F(InstanceChannelTest, HostileClientsGetNothingIntoTheQueueAndNeverStallIt) {
  InstanceChannel::Limits limits;
  limits.clientDeadline = 300ms;
  InstanceChannel first(dir_, "instance-h", limits);
  std::string error;
  ASSERT_EQ(first.TryClaim(error), InstanceChannel::Claim::First) << error;

  const HostileCase cases[] = {
      {"garbage line", "\x01\x02hello\xff\n", "no\n"},
      {"unknown word", "open user_id=1&track_id=2\n", "no\n"},
      {"reversed keys", "link track_id=2&user_id=1\n", "no\n"},
      {"a line break inside", "link user_id=1\r&track_id=2\n", "no\n"},
      {"overflow", "link user_id=1&track_id=2147483648\n", "no\n"},
      {"no line end, then gone", "link user_id=1&track_id=2", ""},
      // More than a message may hold: dropped unanswered once the cap is reached.
      {"huge", "link " + std::string(1 << 20, '1'), ""},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = Connect(first);
    // The huge one cannot be written whole once the listener stops reading; send what goes.
    size_t sent = 0;
    while (sent < c.bytes.size()) {
      const ssize_t n = send(fd, c.bytes.data() + sent, c.bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    if (c.answer.empty()) shutdown(fd, SHUT_WR);
    EXPECT_EQ(ReadToEnd(fd), c.answer);
    close(fd);
  }

  // Slow clients that say nothing fill every slot; a real hand-over still gets through once their
  // deadline has dropped them, and the listener's own thread is never held.
  std::vector<int> silent;
  for (int i = 0; i < 3 * limits.maxClients; ++i) silent.push_back(Connect(first));
  InstanceChannel second(dir_, "instance-h");
  EXPECT_TRUE(second.Send({Message::Kind::Link, "user_id=7&track_id=1"}, 5s, error)) << error;
  for (const int fd : silent) close(fd);

  const auto taken = TakeUntil(first, 1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].query, "user_id=7&track_id=1");
}

TEST_F(InstanceChannelTest, TheQueueHoldsAFewMessagesAndRefusesTheRest) {
  InstanceChannel::Limits limits;
  limits.maxQueued = 3;
  InstanceChannel first(dir_, "instance-q", limits);
  std::string error;
  ASSERT_EQ(first.TryClaim(error), InstanceChannel::Claim::First) << error;
  InstanceChannel second(dir_, "instance-q");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(second.Send({Message::Kind::Front, ""}, 2s, error)) << error;
  EXPECT_FALSE(second.Send({Message::Kind::Front, ""}, 2s, error));
  EXPECT_EQ(first.Take().size(), 3u);
  EXPECT_TRUE(second.Send({Message::Kind::Front, ""}, 2s, error)) << error;
}

TEST_F(InstanceChannelTest, TheRuntimeFolderIsPrivateOrNotUsed) {
  const fs::path base = dir_.parent_path();
  const fs::path good = base / "xdg-good", loose = base / "xdg-loose";
  fs::create_directories(good);
  fs::create_directories(loose);
  fs::permissions(good, fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(loose, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  const fs::path fallback = "/tmp/mowrace-" + std::to_string(geteuid());

  struct Case {
    std::optional<std::string> runtime;
    fs::path expected;
  };
  const Case cases[] = {
      {good.string(), good / "mowrace"},
      {std::nullopt, fallback},
      {"", fallback},
      {"relative/run", fallback},
      {loose.string(), fallback},  // others may look in: not a runtime folder at all
      {(base / "missing").string(), fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runtime.value_or("(unset)"));
    std::string error;
    const auto dir = InstanceChannel::RuntimeDirectory(
        [&](const char* name) { return std::string(name) == "XDG_RUNTIME_DIR" ? c.runtime : std::nullopt; },
        error);
    ASSERT_TRUE(dir.has_value()) << error;
    EXPECT_EQ(*dir, c.expected);
    struct stat info {};
    ASSERT_EQ(lstat(dir->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // Our folder replaced by a link to somewhere else is refused, not followed.
  fs::remove_all(good / "mowrace");
  fs::create_directory_symlink(base, good / "mowrace");
  std::string error;
  EXPECT_FALSE(InstanceChannel::RuntimeDirectory(
                   [&](const char*) { return std::optional<std::string>(good.string()); }, error)
                   .has_value());
  EXPECT_FALSE(error.empty());
}

TEST_F(InstanceChannelTest, TheIntakeDeliversOnTheCallersThreadInArrivalOrder) {
  auto channel = std::make_unique<InstanceChannel>(dir_, "instance-i");
  std::string error;
  ASSERT_EQ(channel->TryClaim(error), InstanceChannel::Claim::First) << error;
  InstanceChannel second(dir_, "instance-i");
  platform::LinkIntake intake(std::move(channel));
  std::vector<std::string> links;
  int fronts = 0;
  const auto mainThread = std::this_thread::get_id();
  intake.onLink = [&](const std::string& query) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    links.push_back(query);
  };
  intake.onFront = [&] { ++fronts; };

  intake.Add("user_id=1&track_id=2");  // the one the game was started with
  ASSERT_TRUE(second.Send({Message::Kind::Link, "event_id=5"}, 2s, error)) << error;
  ASSERT_TRUE(second.Send({Message::Kind::Front, ""}, 2s, error)) << error;
  for (int i = 0; i < 300 && (links.size() < 2 || fronts == 0); ++i) {
    intake.Poll();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(links, (std::vector<std::string>{"user_id=1&track_id=2", "event_id=5"}));
  EXPECT_EQ(fronts, 1);
  intake.Poll();
  EXPECT_EQ(links.size(), 2u);
}

}  // namespace

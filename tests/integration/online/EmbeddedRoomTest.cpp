#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/room/EmbeddedRoom.h"
#include "platform/room/RoomSettings.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

using platform::EmbeddedRoom;
using platform::RoomSettings;

constexpr const char* kVersion = "0.1";

struct TempDir {
  std::filesystem::path path = MakeTempDir("embedded-room");
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

TEST(EmbeddedRoom, AConfiguredAddressStartsNothing) {
  TempDir dir;
  RoomSettings configured;
  configured.host = "rooms.example.org";
  configured.port = 7350;
  EmbeddedRoom room = EmbeddedRoom::StartIfNeeded(configured, dir.path, kVersion);
  EXPECT_EQ(room.source(), EmbeddedRoom::Source::Configured);
  EXPECT_EQ(room.Address().host, "rooms.example.org");
  EXPECT_EQ(room.Address().port, 7350);
  EXPECT_FALSE(std::filesystem::exists(EmbeddedRoom::RoomFile(dir.path)));
}

TEST(EmbeddedRoom, TheSecondCopyOfTheGameReusesTheFirstsServiceUntilItIsGone) {
  TempDir dir;
  std::optional<EmbeddedRoom> first = EmbeddedRoom::StartIfNeeded({}, dir.path, kVersion);
  EXPECT_EQ(first->source(), EmbeddedRoom::Source::Started);
  EXPECT_EQ(first->Address().host, "127.0.0.1");
  ASSERT_NE(first->Address().port, 0);
  struct stat st {};
  ASSERT_EQ(stat(EmbeddedRoom::RoomFile(dir.path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EmbeddedRoom second = EmbeddedRoom::StartIfNeeded({}, dir.path, kVersion);
  EXPECT_EQ(second.source(), EmbeddedRoom::Source::Reused);
  EXPECT_EQ(second.Address().port, first->Address().port);

  first.reset();
  EXPECT_FALSE(std::filesystem::exists(EmbeddedRoom::RoomFile(dir.path)));
  EmbeddedRoom third = EmbeddedRoom::StartIfNeeded({}, dir.path, kVersion);
  EXPECT_EQ(third.source(), EmbeddedRoom::Source::Started);
  EXPECT_TRUE(
      EmbeddedRoom::Answers("127.0.0.1", third.Address().port, kVersion, std::chrono::milliseconds(1000)));
}

// An announcement that points at anything but our running service is never trusted.
TEST(EmbeddedRoom, AStaleOrForeignAnnouncementIsNotReused) {
  TempDir dir;
  // A socket of ours on a port, which is no room service.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int silentPort = ntohs(address.sin_port);

  struct Case {
    const char* what;
    std::string content;
    mode_t mode;
  };
  const std::vector<Case> cases = {
      {"a port where only a silent socket is", "{\"port\": " + std::to_string(silentPort) + ", \"pid\": 1}",
       0600},
      {"a port nothing holds", "{\"port\": 9, \"pid\": 1}", 0600},
      {"a file others may write", "{\"port\": " + std::to_string(silentPort) + ", \"pid\": 1}", 0666},
      {"not JSON", "port=1", 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(dir.path / EmbeddedRoom::kRunFolder);
    const auto file = EmbeddedRoom::RoomFile(dir.path);
    std::filesystem::remove(file);
    std::ofstream(file) << c.content;
    chmod(file.c_str(), c.mode);
    EmbeddedRoom room = EmbeddedRoom::StartIfNeeded({}, dir.path, kVersion);
    EXPECT_EQ(room.source(), EmbeddedRoom::Source::Started);
    EXPECT_NE(room.Address().port, silentPort);
  }
  close(fd);
}

TEST(RoomSettings, AddressesFromTheFileAndTheEnvironmentAsATable) {
  TempDir dir;
  const auto config = dir.path / "mowrace.json";
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::optional<std::string> env;
    std::string host;  // empty: no address
    int port;
    bool throws;
  };
  const std::vector<Case> cases = {
      {"nothing configured", std::nullopt, std::nullopt, "", 0, false},
      {"from the file", R"({"room_address": "rooms.example.org:7350"})", std::nullopt, "rooms.example.org",
       7350, false},
      {"the environment wins", R"({"room_address": "a:1"})", "10.0.0.2:9000", "10.0.0.2", 9000, false},
      {"an IPv6 host", std::nullopt, "[::1]:7350", "::1", 7350, false},
      {"an empty address in the file is none", R"({"room_address": ""})", std::nullopt, "", 0, false},
      {"no port", std::nullopt, "rooms.example.org", "", 0, true},
      {"port out of range", std::nullopt, "host:70000", "", 0, true},
      {"port zero", std::nullopt, "host:0", "", 0, true},
      {"port with junk", std::nullopt, "host:73x", "", 0, true},
      {"no host", std::nullopt, ":7350", "", 0, true},
      {"not a text in the file", R"({"room_address": 7350})", std::nullopt, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(config);
    if (c.file) std::ofstream(config) << *c.file;
    auto env = [&](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "MOWRACE_CONFIG") return config.string();
      if (std::string(name) == RoomSettings::kEnvironmentVariable) return c.env;
      return std::nullopt;
    };
    if (c.throws) {
      EXPECT_THROW(RoomSettings::Load(env), std::runtime_error);
      continue;
    }
    const RoomSettings settings = RoomSettings::Load(env);
    EXPECT_EQ(settings.host, c.host);
    EXPECT_EQ(settings.port, c.port);
  }
}

}  // namespace
}  // namespace mowrace::test

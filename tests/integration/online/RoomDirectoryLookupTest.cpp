// The game asks its HTTP server which room service to join before it connects, and keeps its default
// when the server names none or cannot be asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/EmbeddedServer.h"
#include "platform/net/HttpClient.h"
#include "platform/room/RoomDirectory.h"
#include "room/RoomServer.h"
#include "tests/integration/online/OnlineWorld.h"

namespace mowrace::test {
namespace {

constexpr const char* kAnnounceKey = "lookup-announce-9b2f";

TEST(RoomDirectoryLookup, PlayersMeetWhereTheServerSendsThemOrAtTheirDefault) {
  enum class Tier { kNamesAService, kNamesNone, kDoesNotAnswer };
  struct Case {
    const char* what;
    Tier tier;
  };
  const Case cases[] = {
      {"the server names a room service of the fleet: both meet there", Tier::kNamesAService},
      {"the server has no room service to name: both meet at the default", Tier::kNamesNone},
      {"the server does not answer: both meet at the default", Tier::kDoesNotAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineWorld world;
    room::RoomServerOptions options;
    options.host = "127.0.0.1";
    room::RoomServer fleetService(options);
    const std::uint16_t fleetPort = fleetService.Start();

    backend::ServerConfig config;
    config.database = (world.profile() / "directory.sqlite").string();
    config.announceKey = kAnnounceKey;
    config.threads = 2;
    backend::EmbeddedServer server(config);
    server.Start();
    if (c.tier == Tier::kNamesAService) {
      const auto reply =
          platform::HttpClient::PostAndWait(server.BaseUrl() + "/room_announce",
                                            {{"announce_key", kAnnounceKey},
                                             {"address", "127.0.0.1:" + std::to_string(fleetPort)},
                                             {"players", "0"},
                                             {"rooms", "0"},
                                             {"capacity", "100"},
                                             {"waiting", "0"}},
                                            std::chrono::seconds(5));
      ASSERT_EQ(reply.status, 200) << reply.body;
    }
    platform::ServerSettings settings;
    settings.serverUrl = server.BaseUrl();
    settings.apiKey = config.apiKey;
    if (c.tier == Tier::kDoesNotAnswer) server.Stop();

    OnlinePlayer& a = world.AddPlayer("alice", 101, 0);
    OnlinePlayer& b = world.AddPlayer("bob", 202, 0);
    for (OnlinePlayer* p : {&a, &b})
      p->session->SetDirectory([settings] { return platform::RoomDirectory::Ask(settings).address; });
    ASSERT_TRUE(world.Meet(a, b));
    const bool atFleet = c.tier == Tier::kNamesAService;
    EXPECT_EQ(fleetService.Stats().peers, atFleet ? 2u : 0u);
    EXPECT_EQ(world.server().Stats().peers, atFleet ? 0u : 2u);
    fleetService.Stop();
  }
}

TEST(RoomDirectoryLookup, ASearchCalledOffWhileTheServerIsAskedConnectsNowhere) {
  OnlineWorld world;
  OnlinePlayer& a = world.AddPlayer("alice", 101, 0);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  a.session->SetDirectory([released]() -> std::optional<platform::RoomSettings> {
    released.wait();
    return std::nullopt;
  });
  ASSERT_TRUE(a.session->Connect());
  EXPECT_FALSE(a.session->Connect());  // one search at a time
  a.session->Disconnect();
  release.set_value();
  world.RunFor(0.5);
  EXPECT_EQ(a.Since(0), (std::vector<std::string>{"state:NotConnect"}));
  EXPECT_EQ(world.server().Stats().peers, 0u);
}

}  // namespace
}  // namespace mowrace::test

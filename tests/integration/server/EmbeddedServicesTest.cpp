#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "backend/ApiKey.h"
#include "game/server/EmbeddedServices.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PortAnnouncement.h"
#include "tests/integration/server/RawHttpServer.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestPaths.h"

namespace {

using game::EmbeddedServices;
using Source = EmbeddedServices::Source;

int FreePort() {
  return mowrace::test::FreeLoopbackPort();
}

// A registration straight through the HTTP layer: proves a base URL is a working game server.
int Register(const std::string& baseUrl, const std::string& key, const std::string& name) {
  platform::HttpForm form;
  form.Add("api", key).Add("name", name);
  const auto reply =
      platform::HttpClient::PostAndWait(baseUrl + "/create_user.json.php", form, std::chrono::seconds(5));
  if (reply.status != 200) return -static_cast<int>(reply.status);
  return nlohmann::json::parse(reply.body).value("user_id", 0);
}

class EmbeddedServicesTest : public ::testing::Test {
 protected:
  platform::ServerSettings Settings(int port,
                                    std::string key = std::string(platform::ServerSettings::kDefaultApiKey)) {
    platform::ServerSettings settings;
    settings.embeddedPort = port;
    settings.apiKey = std::move(key);
    return settings;
  }

  std::filesystem::path dataDir_ = mowrace::test::MakeTempDir("embedded") / "player";
};

// A standalone server started without a key and a game started without one must still agree.
TEST(DefaultKeyTest, TheGameAndTheServerShareTheirBuiltInKey) {
  EXPECT_EQ(platform::ServerSettings::kDefaultApiKey, backend::ApiKey::kDefault);
}

TEST_F(EmbeddedServicesTest, AConfiguredServerIsUsedAsItStands) {
  auto settings = Settings(FreePort());
  settings.serverUrl = "https://races.example/api";
  const auto services = EmbeddedServices::StartIfNeeded(settings, dataDir_);
  EXPECT_EQ(services.source(), Source::Configured);
  EXPECT_EQ(services.BaseUrl(), "https://races.example/api");
  EXPECT_FALSE(std::filesystem::exists(dataDir_));
}

TEST_F(EmbeddedServicesTest, StartsOnItsPortWithTheDatabaseInTheDataDirectoryAndIsShared) {
  const int port = FreePort();
  const auto first = EmbeddedServices::StartIfNeeded(Settings(port), dataDir_);
  ASSERT_EQ(first.source(), Source::Started);
  EXPECT_EQ(first.BaseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/api");
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / EmbeddedServices::kDatabaseFile));
  // Loopback is open to every user of the machine: the server takes a key of its own, not the built-in one.
  const std::string key = first.ChannelSettings().apiKey;
  EXPECT_NE(key, platform::ServerSettings::kDefaultApiKey);
  EXPECT_EQ(Register(first.BaseUrl(), std::string(platform::ServerSettings::kDefaultApiKey), "Nobody"), -403);
  const int hana = Register(first.BaseUrl(), key, "Hana");
  EXPECT_GT(hana, 0);

  // A second copy of the game (another profile, the same data directory) joins the same server, with
  // the key it finds in the announcement.
  const auto second = EmbeddedServices::StartIfNeeded(Settings(port), dataDir_);
  EXPECT_EQ(second.source(), Source::Reused);
  EXPECT_EQ(second.BaseUrl(), first.BaseUrl());
  EXPECT_EQ(second.ChannelSettings().apiKey, key);
  platform::HttpForm lookup;
  lookup.Add("api", key).Add("user_id", hana).Add("track_id", "0001");
  const auto found = platform::HttpClient::PostAndWait(second.BaseUrl() + "/select_user.json.php", lookup,
                                                       std::chrono::seconds(5));
  ASSERT_EQ(found.status, 200);
  EXPECT_EQ(nlohmann::json::parse(found.body).value("name", ""), "Hana");

  // Another data directory is another database: it is not handed this one's server.
  const auto elsewhere = EmbeddedServices::StartIfNeeded(Settings(port), dataDir_ / "other");
  EXPECT_EQ(elsewhere.source(), Source::Started);
  EXPECT_NE(elsewhere.BaseUrl(), first.BaseUrl());
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "other" / EmbeddedServices::kDatabaseFile));
}

TEST_F(EmbeddedServicesTest, AStoppedServerWithdrawsItsAnnouncement) {
  const auto file = EmbeddedServices::ServerFile(dataDir_);
  {
    const auto started = EmbeddedServices::StartIfNeeded(Settings(FreePort()), dataDir_);
    ASSERT_EQ(started.source(), Source::Started);
    EXPECT_TRUE(started.announceProblem().empty()) << started.announceProblem();
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The copy that started the server closes; the copies that shared it must not lose it without a word.
// One of them starts it again on the same database, port and key, and announces it, so its own
// requests go on and the copies after it find it.
TEST_F(EmbeddedServicesTest, WhenTheCopyRunningTheServerClosesAnotherTakesItOver) {
  const int port = FreePort();
  auto first = std::make_unique<EmbeddedServices>(EmbeddedServices::StartIfNeeded(Settings(port), dataDir_));
  ASSERT_EQ(first->source(), Source::Started);
  const std::string key = first->ChannelSettings().apiKey;
  const int hana = Register(first->BaseUrl(), key, "Hana");
  ASSERT_GT(hana, 0);
  auto second = EmbeddedServices::StartIfNeeded(Settings(port), dataDir_);
  auto third = EmbeddedServices::StartIfNeeded(Settings(port), dataDir_);
  ASSERT_EQ(second.source(), Source::Reused);
  ASSERT_EQ(third.source(), Source::Reused);
  const std::string url = second.BaseUrl();

  first.reset();
  const auto gone = std::chrono::steady_clock::now();
  int kai = 0;
  while (kai <= 0 && std::chrono::steady_clock::now() - gone < std::chrono::seconds(10)) {
    kai = Register(url, key, "Kai");
    if (kai <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto back =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gone);
  ASSERT_GT(kai, hana) << "nobody took the server over";
  EXPECT_LT(back, std::chrono::seconds(2)) << back.count() << " ms without a server";
  std::cerr << "server back " << back.count() << " ms after its copy closed\n";

  // Exactly one of the two runs it now, at the same address, on the same players; the other uses it.
  // (The server answers a moment before the copy running it has announced it.)
  auto runners = [&] { return (second.source() == Source::TookOver) + (third.source() == Source::TookOver); };
  for (int i = 0; i < 100 && runners() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(runners(), 1);
  EXPECT_EQ(second.BaseUrl(), url);
  EXPECT_EQ(third.BaseUrl(), url);
  EXPECT_FALSE(second.TakeChangedSettings());
  platform::HttpForm lookup;
  lookup.Add("api", key).Add("user_id", hana).Add("track_id", "0001");
  const auto found =
      platform::HttpClient::PostAndWait(url + "/select_user.json.php", lookup, std::chrono::seconds(5));
  EXPECT_EQ(found.status, 200);
  EXPECT_NE(found.body.find("Hana"), std::string::npos) << found.body;
  const auto announced = platform::PortAnnouncement::Read(EmbeddedServices::ServerFile(dataDir_), true);
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced->port, port);
  EXPECT_EQ(announced->key, key);
}

TEST_F(EmbeddedServicesTest, APortHeldByAnythingElseIsLeftAlone) {
  mowrace::test::RawHttpServer stranger(mowrace::test::RawHttpServer::Mode::Echo);
  const auto besideStranger = EmbeddedServices::StartIfNeeded(Settings(stranger.port()), dataDir_ / "a");
  EXPECT_EQ(besideStranger.source(), Source::Started);
  EXPECT_NE(besideStranger.BaseUrl(), stranger.Url());
  EXPECT_GT(Register(besideStranger.BaseUrl(), besideStranger.ChannelSettings().apiKey, "Hana"), 0);

  // Our own server, but one that would refuse this copy's key, is not shared either, and its port is
  // not bound a second time.
  const int port = FreePort();
  const auto keyed = EmbeddedServices::StartIfNeeded(Settings(port, "aaaaaaaaaaaaaaaaaaaaa"), dataDir_ / "b");
  ASSERT_EQ(keyed.source(), Source::Started);
  const auto other = EmbeddedServices::StartIfNeeded(Settings(port, "bbbbbbbbbbbbbbbbbbbbb"), dataDir_ / "c");
  EXPECT_EQ(other.source(), Source::Started);
  EXPECT_NE(other.BaseUrl(), keyed.BaseUrl());
  EXPECT_GT(Register(other.BaseUrl(), "bbbbbbbbbbbbbbbbbbbbb", "Kai"), 0);
  EXPECT_GT(Register(keyed.BaseUrl(), "aaaaaaaaaaaaaaaaaaaaa", "Mio"), 0);
}

}  // namespace

// The game's own loopback server serves the share page too, with the course names the game shows, so
// a shared record's page works on one machine with nothing configured.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/server/EmbeddedServices.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestPaths.h"

namespace {

TEST(EmbeddedSharePageTest, TheGamesOwnServerServesThePageOfItsPlayers) {
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  platform::ServerSettings settings;
  settings.embeddedPort = mowrace::test::FreeLoopbackPort();
  const auto dataDir = mowrace::test::MakeTempDir("embedded-share") / "player";
  const auto first = game::EmbeddedServices::StartIfNeeded(settings, dataDir);
  ASSERT_EQ(first.source(), game::EmbeddedServices::Source::Started);
  const std::string page = "http://127.0.0.1:" + std::to_string(settings.embeddedPort) + "/share";
  EXPECT_EQ(first.ShareUrl(), page);
  // Another copy of the game borrowing this server shares the same page.
  const auto second = game::EmbeddedServices::StartIfNeeded(settings, dataDir);
  EXPECT_EQ(second.source(), game::EmbeddedServices::Source::Reused);
  EXPECT_EQ(second.ShareUrl(), page);

  platform::HttpForm form;
  form.Add("api", first.ChannelSettings().apiKey).Add("name", "Hana & <Ken>");
  const auto registered = platform::HttpClient::PostAndWait(first.BaseUrl() + "/create_user.json.php", form,
                                                            std::chrono::seconds(5));
  ASSERT_EQ(registered.status, 200) << registered.body;
  const int userId = nlohmann::json::parse(registered.body).value("user_id", 0);
  ASSERT_GT(userId, 0);

  httplib::Client client("127.0.0.1", settings.embeddedPort);
  const auto reply = client.Get("/share?user_id=" + std::to_string(userId) + "&track_id=1");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_NE(reply->body.find("Hana &amp; &lt;Ken&gt;"), std::string::npos) << reply->body;
  EXPECT_NE(reply->body.find("Backyard Loop"), std::string::npos) << reply->body;
  EXPECT_NE(reply->body.find("mowrace://challenge?user_id=" + std::to_string(userId) + "&amp;track_id=1"),
            std::string::npos);
  EXPECT_NE(reply->body.find("content=\"" + page + "?user_id="), std::string::npos);
  // No key is needed to read a page; the scripts beside it still want theirs.
  EXPECT_EQ(client.Post("/api/create_user.json.php", "name=x", "application/x-www-form-urlencoded")->status,
            403);
}

}  // namespace

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/HttpServer.h"
#include "backend/PostgresConnection.h"
#include "backend/Scripts.h"
#include "backend/SqlConnection.h"

namespace backend {
namespace {

TEST(BackendLogTextTest, EscapesEverythingThatCouldForgeOrColourALine) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/api/create_user.json.php", "/api/create_user.json.php"},
      {"/a\r\nGET /forged 200", "/a\\x0d\\x0aGET /forged 200"},
      {"/\x1b[31mred\x1b[0m", "/\\x1b[31mred\\x1b[0m"},
      {"/back\\slash", "/back\\x5cslash"},
      {"/\x7f\xff", "/\\x7f\\xff"},
      {"/%1b%0a", "/%1b%0a"},  // still encoded as sent: harmless
      {std::string("/nul\0x", 6), "/nul\\x00x"},
  };
  for (const auto& [raw, logged] : cases) EXPECT_EQ(EscapeForLog(raw), logged) << logged;
  EXPECT_EQ(EscapeForLog(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
}

// X-Forwarded-For is believed only from the proxies the operator named, and only as far as the
// chain is theirs: a client writing its own header cannot pick the address it is logged and
// budgeted under.
TEST(BackendClientAddressTest, ForwardedAddressesCountOnlyFromTrustedProxies) {
  struct Case {
    const char* why;
    std::string peer;
    std::string forwardedFor;
    std::vector<std::string> trusted;
    std::string client;
  };
  const std::vector<Case> cases{
      {"no proxy named: the header is ignored", "198.51.100.9", "203.0.113.7", {}, "198.51.100.9"},
      {"a stranger's header is ignored", "198.51.100.9", "203.0.113.7", {"127.0.0.1"}, "198.51.100.9"},
      {"the named proxy forwards for the client", "127.0.0.1", "203.0.113.7", {"127.0.0.1"}, "203.0.113.7"},
      {"a client's own claim left of the proxy's entry is not believed",
       "127.0.0.1",
       "10.9.9.9, 203.0.113.7",
       {"127.0.0.1"},
       "203.0.113.7"},
      {"two proxies of ours in a row",
       "127.0.0.1",
       "203.0.113.7, 10.0.0.2",
       {"127.0.0.1", "10.0.0.2"},
       "203.0.113.7"},
      {"garbage stops the walk at the last address believed",
       "127.0.0.1",
       "<script>",
       {"127.0.0.1"},
       "127.0.0.1"},
      {"the proxy without a header is the client", "127.0.0.1", "", {"127.0.0.1"}, "127.0.0.1"},
      {"IPv4 peers of a dual-stack socket read as IPv4",
       "::ffff:127.0.0.1",
       "2001:db8::5",
       {"127.0.0.1"},
       "2001:db8::5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, c.trusted), c.client) << c.why;
}

// The ranking page is written by hand; every name and tuning text must come back as it went in.
TEST(BackendReplyTextTest, HandWrittenStringsParseBackUnchanged) {
  for (const std::string& text :
       {std::string("Ann"), std::string("芝刈りマン"), std::string(R"(say "hi" \o/)"),
        std::string(R"({"speed":1,"steering":3,"accel":0})"), std::string("tab\there\x01\x1f"),
        std::string()}) {
    std::string out;
    AppendJsonString(out, text);
    const auto parsed = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << out;
    EXPECT_EQ(parsed.get<std::string>(), text) << out;
  }
}

// libpq quotes the text it cannot parse; none of it may reach a message.
TEST(BackendPostgresCredentialsTest, MalformedUrlsNeverShowThePassword) {
  for (const std::string url :
       {"postgresql://mow:s3cretPw@[::1/mowrace", "postgresql://mow:s3cretPw%zz@localhost/db",
        "postgresql://mow:s3cretPw@localhost:99999999999/db",
        "postgresql://mow:s3cretPw@localhost/db?sslmode=s3cretPw"}) {
    try {
      PostgresConnection connection(url);
      ADD_FAILURE() << "connected with a broken URL";
    } catch (const SqlError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find("s3cretPw"), std::string::npos) << message;
      EXPECT_EQ(message.find("mow:"), std::string::npos) << message;
    }
  }
}

TEST(BackendPostgresCredentialsTest, CutsEverySpellingOfTheSecretFromMessages) {
  const std::string url = "postgresql://mow:p%40ss@db.example:5432/mowrace";
  EXPECT_EQ(PostgresConnection::WithoutCredentials("host db.example refused; user mow:p%40ss; pw p@ss", url),
            "host db.example refused; user *****; pw *****");
  EXPECT_EQ(PostgresConnection::WithoutCredentials("bad URI: \"" + url + "\"", url), "bad URI: \"*****\"");
  EXPECT_EQ(PostgresConnection::WithoutCredentials("password=hunter2 failed", "host=x password=hunter2"),
            "password=***** failed");
}

}  // namespace
}  // namespace backend

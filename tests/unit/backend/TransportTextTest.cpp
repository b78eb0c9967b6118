#include <gtest/gtest.h>

#include "backend/HttpServer.h"
#include <nlohmann/json.hpp>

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

// The ranking page is written by hand; every name and tuning text must come back as it went in.
TEST(BackendReplyTextTest, HandWrittenStringsParseBackUnchanged) {
  for (const std::string& text : {std::string("Ann"), std::string("芝刈りマン"), std::string(R"(say "hi" \o/)"),
                                 std::string(R"({"speed":1,"steering":3,"accel":0})"),
                                 std::string("tab\there\x01\x1f"), std::string()}) {
    std::string out;
    AppendJsonString(out, text);
    const auto parsed = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << out;
    EXPECT_EQ(parsed.get<std::string>(), text) << out;
  }
}

// libpq quotes the text it cannot parse; none of it may reach a message.
TEST(BackendPostgresCredentialsTest, MalformedUrlsNeverShowThePassword) {
  for (const std::string url : {"postgresql://mow:s3cretPw@[::1/mowrace", "postgresql://mow:s3cretPw%zz@localhost/db",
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

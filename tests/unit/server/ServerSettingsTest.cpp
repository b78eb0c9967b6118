#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/net/ServerSettings.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::ServerSettings;

// Stands in for the process environment. The map is moved into the returned function, which
// therefore stays valid after this call ends. An empty value is reported as unset, just like a
// missing name.
ServerSettings::Environment Env(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
}

class ServerSettingsTest : public ::testing::Test {
 protected:
  // Writes to the place Load searches when XDG_CONFIG_HOME is dir_. The temporary stream closes at
  // the end of its statement, so the text is on disk before the path is returned.
  std::filesystem::path WriteConfig(const std::string& text) {
    const auto file = dir_ / "mowrace" / "mowrace.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

  std::filesystem::path dir_ = mowrace::test::MakeTempDir("server-settings");
};

TEST_F(ServerSettingsTest, NothingConfiguredMeansTheBuiltInServerAndKey) {
  // The config directory is set but holds no file, which is no error. Only a file named through
  // MOWRACE_CONFIG has to exist, as a later table shows.
  const auto settings = ServerSettings::Load(Env({{"XDG_CONFIG_HOME", dir_.string()}}));
  EXPECT_FALSE(settings.HasServerUrl());
  EXPECT_EQ(settings.apiKey, ServerSettings::kDefaultApiKey);
  EXPECT_EQ(settings.embeddedPort, ServerSettings::kDefaultEmbeddedPort);
  EXPECT_EQ(settings.timeout, std::chrono::seconds(20));
}

TEST_F(ServerSettingsTest, TheFileSetsAndTheEnvironmentOverrides) {
  WriteConfig(
      R"({"server_url": "https://races.example/api/", "api_key": "filekey", "embedded_port": 40000})");
  const auto fromFile = ServerSettings::Load(Env({{"XDG_CONFIG_HOME", dir_.string()}}));
  // The slash at the end of the configured address is dropped.
  EXPECT_EQ(fromFile.serverUrl, "https://races.example/api");
  EXPECT_EQ(fromFile.apiKey, "filekey");
  EXPECT_EQ(fromFile.embeddedPort, 40000);

  // The file from above is still in place, so these values can only win by taking precedence over
  // it.
  const auto overridden = ServerSettings::Load(Env({{"XDG_CONFIG_HOME", dir_.string()},
                                                    {"MOWRACE_SERVER_URL", "http://10.1.1.1:8080/game"},
                                                    {"MOWRACE_API_KEY", "envkey"},
                                                    {"MOWRACE_EMBEDDED_PORT", "40001"}}));
  EXPECT_EQ(overridden.serverUrl, "http://10.1.1.1:8080/game");
  EXPECT_EQ(overridden.apiKey, "envkey");
  EXPECT_EQ(overridden.embeddedPort, 40001);
}

TEST_F(ServerSettingsTest, FindsTheFileThroughMowraceConfigOrHome) {
  const auto file = WriteConfig(R"({"api_key": "elsewhere"})");
  // XDG_CONFIG_HOME is left unset here and below, so each lookup has just one way to reach the
  // file.
  EXPECT_EQ(ServerSettings::Load(Env({{"MOWRACE_CONFIG", file.string()}})).apiKey, "elsewhere");
  const auto home = dir_ / "home";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::copy(dir_ / "mowrace", home / ".config" / "mowrace",
                        std::filesystem::copy_options::recursive);
  EXPECT_EQ(ServerSettings::Load(Env({{"HOME", home.string()}})).apiKey, "elsewhere");
}

TEST_F(ServerSettingsTest, RefusesSettingsItCannotUseWithoutEchoingThem) {
  struct Case {
    std::string name;
    std::string file;  // empty: no file written
    std::map<std::string, std::string> env;
  };
  // Each row has a single fault, so a refusal can be traced to it. Port 70000 lies above the limit
  // of 65535, and 47831x must not be read as 47831.
  const std::vector<Case> cases = {
      {"not json", "{server_url:", {}},
      {"not an object", "[1,2]", {}},
      {"key not text", R"({"api_key": 12})", {}},
      {"empty key", R"({"api_key": ""})", {}},
      {"ftp address", R"({"server_url": "ftp://host/api"})", {}},
      {"port out of range", R"({"embedded_port": 70000})", {}},
      {"address without scheme", "", {{"MOWRACE_SERVER_URL", "races.example/api"}}},
      {"port not a number", "", {{"MOWRACE_EMBEDDED_PORT", "47831x"}}},
      {"named file missing", "", {{"MOWRACE_CONFIG", "/nonexistent/mowrace.json"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A bad file left by an earlier row would make the rows without a file throw for the wrong
    // reason.
    std::filesystem::remove_all(dir_ / "mowrace");
    if (!c.file.empty()) WriteConfig(c.file);
    auto env = c.env;
    env["XDG_CONFIG_HOME"] = dir_.string();
    try {
      ServerSettings::Load(Env(env));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find("races.example"), std::string::npos);
    }
  }
}

TEST_F(ServerSettingsTest, AKeyFromTheEnvironmentNeverAppearsInAnError) {
  try {
    // The key itself is acceptable and the address is not, so the error is raised with a key at
    // hand that it could leak.
    ServerSettings::Load(Env({{"MOWRACE_API_KEY", "s3cretkeyvalue"}, {"MOWRACE_SERVER_URL", "nope"}}));
    FAIL() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).find("s3cretkeyvalue"), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find("nope"), std::string::npos);
  }
}

}  // namespace

namespace {

// A shared record links to the share page of the server the game uses. Behind a reverse proxy the
// server lives under a path prefix, and the page with it: dropping the whole path sent players to
// the proxy's root.
TEST(SharePageAddressTest, SitsBesideTheScriptsUnderTheSamePrefix) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/share"},
      {"https://races.example/mowrace/api", "https://races.example/mowrace/share"},
      {"https://races.example/games/mowrace/api/", "https://races.example/games/mowrace/share"},
      {"https://races.example", "https://races.example/share"},
      {"https://races.example/", "https://races.example/share"},
      {"not an address", ""},
  };
  for (const auto& [server, page] : cases) EXPECT_EQ(ServerSettings::SharePageOf(server), page) << server;
}

}  // namespace

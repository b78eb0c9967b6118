#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/settings/ServiceSettings.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::ServiceSettings;

struct Fixture {
  std::filesystem::path dir = mowrace::test::MakeTempDir("service-settings");
  std::map<std::string, std::string> vars;

  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Writes the JSON and points MOWRACE_CONFIG at it. The stream is a temporary, so the file is
  // flushed and closed before Load can read it.
  void File(const std::string& json) {
    std::ofstream(dir / "mowrace.json") << json;
    vars["MOWRACE_CONFIG"] = (dir / "mowrace.json").string();
  }
  ServiceSettings Load() {
    // emplace leaves an existing HOME alone, so a test can still set its own.
    vars.emplace("HOME", dir.string());  // never the developer's own configuration
    // A name missing from the map gives nullopt, which keeps an unset variable distinct from one
    // set to an empty string.
    return ServiceSettings::Load([this](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    });
  }
};

TEST(ServiceSettingsTest, WithoutConfigurationEveryServiceIsOnWithWebAddresses) {
  Fixture f;
  ServiceSettings s = f.Load();
  EXPECT_TRUE(s.ads.enabled);
  EXPECT_TRUE(s.games.signIn);
  EXPECT_TRUE(s.analytics.enabled);
  EXPECT_TRUE(ServiceSettings::IsWebAddress(s.share.pageUrl));
  EXPECT_TRUE(ServiceSettings::IsWebAddress(s.share.StorePage()));
  // With no store address configured, the store page is still expected to contain the package
  // name.
  EXPECT_NE(s.share.StorePage().find(s.share.androidPackageName), std::string::npos);
}

TEST(ServiceSettingsTest, FileSetsValuesAndTheEnvironmentWins) {
  Fixture f;
  f.File(R"({"ads": {"enabled": true, "unit_id": "u-7", "clip_seconds": 3, "click_url": ""},
             "games": {"sign_in": false},
             "analytics": {"enabled": true, "max_bytes": 4096},
             "share": {"page_url": "https://share.test/c", "store_url": "https://store.test/app",
                       "android_package": "org.test.mow", "apple_id": 77}})");
  // Contradicts "enabled": true in the file, so the false expected below shows that the variable
  // takes precedence.
  f.vars["MOWRACE_ADS"] = "off";
  f.vars["MOWRACE_SHARE_PAGE_URL"] = "http://localhost:8080/challenge";
  ServiceSettings s = f.Load();
  EXPECT_FALSE(s.ads.enabled);
  EXPECT_EQ(s.ads.unitId, "u-7");
  EXPECT_FLOAT_EQ(s.ads.clipSeconds, 3.0f);
  // An empty click_url is accepted and kept as given.
  EXPECT_EQ(s.ads.clickUrl, "");
  EXPECT_FALSE(s.games.signIn);
  EXPECT_EQ(s.analytics.maxBytes, 4096u);
  EXPECT_EQ(s.share.pageUrl, "http://localhost:8080/challenge");
  // An explicit store_url is returned unchanged, although the file also sets a package name that
  // does not occur in it.
  EXPECT_EQ(s.share.StorePage(), "https://store.test/app");
  EXPECT_EQ(s.share.androidPackageName, "org.test.mow");
  EXPECT_EQ(s.share.appleId, 77);
}

TEST(ServiceSettingsTest, UnusableValuesStopWithTheSettingNamed) {
  // Each case sets either a file or one variable. The last field is the text the error must
  // contain: the quoted JSON key for a bad file value, the variable's name for a bad variable.
  struct Case {
    const char* file;
    const char* variable;
    const char* value;
    const char* named;
  } cases[] = {
      {R"({"ads": []})", nullptr, nullptr, "\"ads\""},
      {R"({"ads": {"enabled": "yes"}})", nullptr, nullptr, "\"enabled\""},
      {R"({"ads": {"clip_seconds": 0}})", nullptr, nullptr, "\"clip_seconds\""},
      {R"({"share": {"page_url": "file:///etc/passwd"}})", nullptr, nullptr, "\"page_url\""},
      {R"({"share": {"store_url": "market://details?id=x"}})", nullptr, nullptr, "\"store_url\""},
      {R"({"analytics": {"max_bytes": 10}})", nullptr, nullptr, "\"max_bytes\""},
      {"not json", nullptr, nullptr, "not a JSON object"},
      {nullptr, "MOWRACE_SIGN_IN", "maybe", "MOWRACE_SIGN_IN"},
      {nullptr, "MOWRACE_STORE_URL", "javascript:alert(1)", "MOWRACE_STORE_URL"},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps one bad value from causing the failure expected of the next.
    Fixture f;
    if (c.file) f.File(c.file);
    if (c.variable) f.vars[c.variable] = c.value;
    try {
      f.Load();
      ADD_FAILURE() << "accepted " << (c.file ? c.file : c.value);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(ServiceSettingsTest, WebAddresses) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://mowrace.example/c?x=1", true},
      {"http://127.0.0.1:9/", true},
      {"https://", false},
      {"https:///path", false},
      {"ftp://host/", false},
      {"market://details?id=a", false},
      {"https://host/a b", false},
      {"https://host/\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceSettings::IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace

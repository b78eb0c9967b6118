/*
 * Checks how the device language follows from locale settings and how a profile name turns into a
 * directory. Locale strings are first passed straight to FromLocale, then read from the
 * environment through Current. Profile names go through command-line parsing, validation and
 * Resolve, which places them under a base directory taken from an environment variable. Tests that
 * change the environment do so through ScopedEnvironment, whose destructor undoes the changes even
 * when an assertion leaves the test early.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/DeviceLanguage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ProfileDirectory.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::DeviceLanguage;
using platform::ProfileDirectory;
using platform::SystemLanguage;

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  // A null value removes the variable, which differs from setting it to "". The old value is saved
  // only on the first Set of a name; saving again on a second Set would record the test's own
  // value as the one to restore.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv may invalidate the pointer from getenv. An empty
      // optional records that the variable did not exist.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that was absent before is removed again, not left behind as an empty string.
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguageTest, OnlyAJapaneseLocaleGivesJapanese) {
  // The language part must be exactly "ja", in either letter case, and end there or at a
  // separator: "jav" begins with the same letters yet gives English. Unknown and empty locales
  // fall back to English.
  const std::pair<const char*, SystemLanguage> cases[] = {{"ja_JP.UTF-8", SystemLanguage::Japanese},
                                                          {"ja", SystemLanguage::Japanese},
                                                          {"JA_jp", SystemLanguage::Japanese},
                                                          {"ja.eucJP@euro", SystemLanguage::Japanese},
                                                          {"jv_ID", SystemLanguage::English},
                                                          {"jav", SystemLanguage::English},
                                                          {"en_US.UTF-8", SystemLanguage::English},
                                                          {"fr_FR", SystemLanguage::English},
                                                          {"C", SystemLanguage::English},
                                                          {"POSIX", SystemLanguage::English},
                                                          {"", SystemLanguage::English}};
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(DeviceLanguage::FromLocale(locale), expected) << locale;
}

TEST(DeviceLanguageTest, TheFirstSetLocaleVariableDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage expected;
  };
  // The order is LC_ALL, LC_MESSAGES, LANG. An empty variable is passed over, so "" followed by
  // "ja_JP.UTF-8" gives Japanese; "C" counts as set, so it gives English although LANG is
  // Japanese.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, SystemLanguage::English},
      {nullptr, nullptr, "ja_JP.UTF-8", SystemLanguage::Japanese},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", SystemLanguage::English},
      {"ja_JP.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", SystemLanguage::Japanese},
      {"", "ja_JP.UTF-8", "en_US.UTF-8", SystemLanguage::Japanese},
      {"C", nullptr, "ja_JP.UTF-8", SystemLanguage::English},
  };
  for (const Case& c : cases) {
    // Made anew for each case, and null members unset their variable, so neither the previous case
    // nor the locale of the shell running the tests has a say.
    ScopedEnvironment env;
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(DeviceLanguage::Current(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

std::optional<std::string> ParseProfile(std::vector<const char*> args) {
  // Stands in for argv[0], since an argument array as main receives it starts with the program
  // name.
  args.insert(args.begin(), "mowrace");
  return ProfileDirectory::NameFromArguments(static_cast<int>(args.size()), args.data());
}

TEST(ProfileDirectoryTest, ProfileNamesComeFromTheCommandLine) {
  EXPECT_EQ(ParseProfile({"--profile", "alice"}), "alice");
  // The "--profile=" spelling works like the two-argument one, and unrelated options around it are
  // passed over.
  EXPECT_EQ(ParseProfile({"--headless", "--profile=Bob_2", "--race", "Track0001"}), "Bob_2");
  // Leaving the option out is fine and gives no name; giving it without a value is an error.
  EXPECT_EQ(ParseProfile({"--headless"}), std::nullopt);
  EXPECT_THROW(ParseProfile({"--profile"}), std::invalid_argument);
}

// A profile name becomes a folder name, so it can never climb out of the profiles folder.
TEST(ProfileDirectoryTest, NamesThatAreNotOnePlainFolderAreRefused) {
  // One character over the limit; the last check of this test accepts 64. The string must outlive
  // the loop, which holds a pointer into it.
  const std::string tooLong(65, 'a');
  for (const char* name : {"..", ".", "../alice", "a/b", "/etc", "", "a b", "alice\n", tooLong.c_str()}) {
    EXPECT_FALSE(ProfileDirectory::IsValidName(name)) << name;
    EXPECT_THROW(ParseProfile({"--profile", name}), std::invalid_argument) << name;
    // Resolve refuses bad names by itself, so a name that did not come through the argument parser
    // is held to the same rule.
    EXPECT_THROW(ProfileDirectory::Resolve(std::string(name)), std::invalid_argument) << name;
  }
  EXPECT_TRUE(ProfileDirectory::IsValidName(std::string(64, 'a')));
}

TEST(ProfileDirectoryTest, TheEnvironmentDirectoryIsTheBaseOfEveryProfile) {
  const auto base = mowrace::test::MakeTempDir("mowrace-profile-base");
  ScopedEnvironment env;
  env.Set(ProfileDirectory::kEnvironmentVariable, base.c_str());
  // Without a name the base directory itself is the profile, with no "profiles" folder in between.
  EXPECT_EQ(ProfileDirectory::Resolve(std::nullopt), base);
  EXPECT_EQ(ProfileDirectory::Resolve(std::string("alice")), base / "profiles" / "alice");

  // With nothing opened explicitly, the running store is the default profile.
  platform::PlayerPrefs::Close();
  // The store was just closed, so this first access has to open one by itself, using the base
  // directory from the environment. That is why the saved file turns up directly in base.
  platform::PlayerPrefs::SetInt("Coin", 150);
  ASSERT_TRUE(platform::PlayerPrefs::Save());
  EXPECT_TRUE(std::filesystem::exists(base / std::string(platform::PreferenceStore::kFileName)));
  platform::PlayerPrefs::Open(base / "profiles" / "alice");
  // Returning the passed 100 instead of 150 shows that alice's profile does not see the default
  // profile's coins.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("Coin", 100), 100);
  // Closed before the directory is deleted, so later tests do not inherit a store that points at a
  // removed folder.
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(base);
}

}  // namespace

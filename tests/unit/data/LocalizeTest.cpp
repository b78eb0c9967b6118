/*
 * Checks how MasterTextCollection turns a key into text for the stored language and fills in its
 * placeholders. The language is read from the preferences on each call, so changing it between
 * calls is enough to switch texts. Problems do not throw: an unknown key or a language without
 * texts yields the key, and a text that cannot be formatted is returned unfilled. Logging is
 * switched on in SetUp because some tests look for messages on stderr.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterTextCollection.h"
#include "tests/unit/data/PrefsFixture.h"

namespace {

using game::GamePlayerPrefs;
using game::MasterTextCollection;

// "swapped" uses its placeholders in a different order in each language, "broken" has an unclosed
// one, and "empty_english" has a record but no English text.
constexpr const char* kTexts = R"({"masterArray": [
  {"id": "race_pause_exit", "japanese": "レースをやめる", "english": "Quit Race"},
  {"id": "course_mission_clear", "japanese": "{0}以内でゴール！ コインを{1}枚獲得！", "english": "Within {0}: {1} coins!"},
  {"id": "swapped", "japanese": "{1}の{0}", "english": "{0} of {1}"},
  {"id": "broken", "japanese": "{0", "english": "{0"},
  {"id": "empty_english", "japanese": "日本語だけ", "english": ""}
]})";

class LocalizeTest : public mowrace::test::PrefsFixture {
 protected:
  void SetUp() override {
    PrefsFixture::SetUp();
    engine::Debug::setLogEnabled(true);
    texts_ = MasterTextCollection::LoadFromJson(kTexts);
  }
  // Stores the raw number, so tests can also use codes that have no texts, such as 0 and -1.
  void SetLanguage(int code) { GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_LANGUAGE, code); }

  MasterTextCollection texts_;
};

TEST_F(LocalizeTest, TheStoredLanguagePicksTheTextAndAnythingElseShowsTheKey) {
  struct Case {
    int language;
    const char* key;
    const char* expected;
  };
  // Code 10 picks English and 22 Japanese. An empty text is still a match and comes back as "",
  // unlike an unknown key, which comes back as itself.
  const Case cases[] = {
      {10, "race_pause_exit", "Quit Race"},
      {22, "race_pause_exit", "レースをやめる"},
      {10, "empty_english", ""},
      {10, "no_such_key", "no_such_key"},
      {22, "no_such_key", "no_such_key"},
      {14, "race_pause_exit", "race_pause_exit"},
      {0, "race_pause_exit", "race_pause_exit"},
      {-1, "race_pause_exit", "race_pause_exit"},
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(texts_.Localize(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST_F(LocalizeTest, TheIndexIsBuiltOnFirstUse) {
  // LoadFromJson leaves the index unbuilt and the fixture calls no Init, so the first Localize has
  // to build it.
  ASSERT_FALSE(texts_.ready);
  SetLanguage(10);
  EXPECT_EQ(texts_.Localize("race_pause_exit"), "Quit Race");
  EXPECT_TRUE(texts_.ready);
}

TEST_F(LocalizeTest, AMissingKeyAndAnUnsupportedLanguageAreLogged) {
  SetLanguage(10);
  testing::internal::CaptureStderr();
  texts_.Localize("no_such_key");
  std::string missing = testing::internal::GetCapturedStderr();
  EXPECT_NE(missing.find("no_such_key not found"), std::string::npos) << missing;

  SetLanguage(14);
  testing::internal::CaptureStderr();
  texts_.Localize("race_pause_exit");
  std::string unsupported = testing::internal::GetCapturedStderr();
  EXPECT_NE(unsupported.find("Not Support : "), std::string::npos) << unsupported;
  // The language is checked before the key, so an unsupported one logs a single kind of message.
  EXPECT_EQ(unsupported.find("not found"), std::string::npos) << "no lookup for a language without texts";

  engine::Debug::setLogEnabled(false);
  testing::internal::CaptureStderr();
  // Language 14 is still set here, so this call and the one after the switch to 10 cover both
  // messages with logging off.
  texts_.Localize("race_pause_exit");
  SetLanguage(10);
  texts_.Localize("no_such_key");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LocalizeTest, PlaceholdersAreFilledByPosition) {
  SetLanguage(10);
  EXPECT_EQ(texts_.LocalizeFormat("course_mission_clear", "1m 30s", 20), "Within 1m 30s: 20 coins!");
  // Arguments are matched by index and not by where they appear, so A and B change places in the
  // Japanese text below.
  EXPECT_EQ(texts_.LocalizeFormat("swapped", "A", "B"), "A of B");
  SetLanguage(22);
  EXPECT_EQ(texts_.LocalizeFormat("course_mission_clear", "1分30秒", 20),
            "1分30秒以内でゴール！ コインを20枚獲得！");
  EXPECT_EQ(texts_.LocalizeFormat("swapped", "A", "B"), "BのA");
}

TEST_F(LocalizeTest, ATextThatDoesNotFormatIsShownUnfilled) {
  SetLanguage(10);
  EXPECT_EQ(texts_.LocalizeFormat("broken", 3), "{0");
  // One argument for two placeholders leaves the whole text unfilled; {0} is not replaced on its
  // own.
  EXPECT_EQ(texts_.LocalizeFormat("course_mission_clear", "only one"), "Within {0}: {1} coins!");
  EXPECT_EQ(texts_.LocalizeFormat("no_such_key", 1), "no_such_key");
}

}  // namespace

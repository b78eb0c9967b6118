#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/data/LocalDateTime.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using game::DataManager;

// The texts the screens, popups and tickers ask for by name.
const char* const kScreenKeys[] = {
    "ads_failed_0001",
    "ads_lack_of_coin_0001",
    "ads_lack_of_coin_0002",
    "ads_lack_of_coin_0003",
    "ads_race_result_0001",
    "ads_race_result_0002",
    "ads_skip_0001",
    "app_review_desc",
    "app_review_title",
    "back_button",
    "cancel_button",
    "challenge_info_0001",
    "challenge_info_0002",
    "challenge_info_0003",
    "challenge_info_0004",
    "close_button",
    "common_ticker_0002",
    "common_ticker_0003",
    "course_minutes",
    "course_mission_clear",
    "course_mission_desc",
    "course_mission_title",
    "course_seconds",
    "course_ticker_0001",
    "course_ticker_0002",
    "course_ticker_0003",
    "course_ticker_0004",
    "difficulty_title",
    "down_button",
    "dress_button",
    "dress_take_off_button",
    "event_button",
    "event_info_0001",
    "event_info_0002",
    "first_intro_desc",
    "first_intro_title",
    "garage_button",
    "home_ticker_0002",
    "home_ticker_0003",
    "language_button",
    "language_confirm_desc",
    "language_confirm_title",
    "language_settings_description",
    "language_settings_english",
    "language_settings_japanese",
    "language_settings_title",
    "license_button",
    "license_desc_0001",
    "match_up_button",
    "menu_button",
    "menu_message_title",
    "message_settings_button",
    "next_button",
    "next_race_button",
    "no_button",
    "ok_button",
    "overhaul_button",
    "prev_page_button",
    "prologue_desc",
    "prologue_title",
    "race_pause_continue",
    "race_pause_exit",
    "race_pause_restart",
    "race_prepare_0001",
    "race_prepare_0002",
    "race_result_coin_bonus_0001",
    "race_result_current_time_title",
    "race_result_difficulty_title",
    "race_result_get_coin_title",
    "race_result_performance_0001",
    "race_result_performance_0002",
    "race_result_score_title",
    "race_result_sns_desc",
    "ranking_challenge_title",
    "ranking_info_0001",
    "ranking_info_0002",
    "ranking_info_0003",
    "ranking_info_0004",
    "ranking_info_0005",
    "ranking_info_0006",
    "ranking_info_0007",
    "ranking_info_0008",
    "ranking_info_0009",
    "ranking_info_0010",
    "ranking_info_0010_one",
    "register_name",
    "register_name_error",
    "retry_race_button",
    "search_user_button",
    "settings_button",
    "shop_buy_confirm_desc",
    "shop_buy_confirm_title",
    "shop_buy_fail_title",
    "shop_buy_success_desc",
    "shop_buy_success_title",
    "sns_button",
    "sns_record_0001",
    "sns_record_0003",
    "time_attack_button",
    "title_license",
    "top_button",
    "try_button",
    "tuning_info_0001",
    "tuning_title",
    "up_button",
    "upload_data_desc",
    "upload_data_option_off_button",
    "upload_data_option_on_button",
    "upload_data_option_title",
    "upload_data_title",
    "user_info_0001",
    "user_search_info_0001",
    "user_search_title",
    "vs_info_0002",
    "vs_info_0002_one",
    "vs_ranking_title",
    "vs_ticker_0001",
    "vs_ticker_0002",
    "vs_ticker_0003",
    "yes_button",
};

// Loading happens once per suite because no test changes the data. The instance is reset at the
// end so that later suites in the same process start with an unloaded manager.
class ContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { DataManager::Instance().Load(); }
  static void TearDownTestSuite() { DataManager::ResetInstance(); }

  static DataManager& Data() { return DataManager::Instance(); }

  // `where` goes into the failure message to show who asked for the key. The ASSERT leaves only
  // this helper, so a caller's loop goes on and one run reports every missing key.
  static void ExpectText(const std::string& key, const std::string& where) {
    // The key is counted first because at() throws for an unknown key, which would end the test
    // without the message below.
    const game::MasterText* text = Data().MasterTextCollection()->masterDictionary.count(key)
                                       ? Data().MasterTextCollection()->masterDictionary.at(key)
                                       : nullptr;
    ASSERT_NE(text, nullptr) << "no text \"" << key << "\" (" << where << ")";
    EXPECT_FALSE(text->english.empty()) << key << " has no English text (" << where << ")";
    EXPECT_FALSE(text->japanese.empty()) << key << " has no Japanese text (" << where << ")";
  }

  static std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are, with no line-ending conversion.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
};

// The numbers of the {0}, {1:…} placeholders in a text.
std::set<int> Placeholders(const std::string& text) {
  // A set, so a placeholder used twice counts once and its position in the sentence doesn't
  // matter. The two languages may therefore order their placeholders differently.
  std::set<int> found;
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    // `end` moves past the digits that follow the brace. For "{12:x}" it stops at the colon and
    // the number is 12.
    std::size_t end = at + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // At least one digit is required, which passes over "{}" and "{name}" and keeps stoi from
    // being given an empty string. The bounds check comes before text[end] is read.
    if (end > at + 1 && end < text.size() && (text[end] == '}' || text[end] == ':')) {
      found.insert(std::stoi(text.substr(at + 1, end - at - 1)));
    }
  }
  return found;
}

// The string literals that follow `opener` (and optional blanks) in `text`.
std::vector<std::string> LiteralsAfter(const std::string& text, const std::string& opener) {
  // With the opener "Localize(", the text `Localize( "yes_button")` yields yes_button, while
  // `Localize(key)` yields nothing because no quote follows.
  std::vector<std::string> literals;
  for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
    std::size_t start = at + opener.size();
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    // An argument that is not a literal cannot be checked from the text alone, so it is passed
    // over.
    if (start >= text.size() || text[start] != '"') continue;
    std::size_t end = text.find('"', start + 1);
    if (end != std::string::npos) literals.push_back(text.substr(start + 1, end - start - 1));
  }
  return literals;
}

TEST_F(ContentTest, EveryTextHasBothLanguagesWithTheSamePlaceholders) {
  for (const game::MasterText& text : Data().MasterTextCollection()->masterList) {
    EXPECT_FALSE(text.english.empty()) << text.id;
    EXPECT_FALSE(text.japanese.empty()) << text.id;
    std::set<int> english = Placeholders(text.english);
    // Once both sets are known to be equal, the check for gaps needs to look only at the English
    // one. A set {0, 2} has size 2, so the loop looks for 0 and 1 and fails on 1.
    EXPECT_EQ(english, Placeholders(text.japanese)) << text.id;
    // Placeholders are numbered from 0 without gaps, and the text formats with that many arguments.
    for (int i = 0; i < static_cast<int>(english.size()); ++i) EXPECT_TRUE(english.count(i)) << text.id;
    for (const std::string* body : {&text.english, &text.japanese}) {
      // The format string is known only at run time, hence fmt::runtime. Arguments that a text
      // doesn't use are allowed, but an index above 3 has no argument here and throws, as does a
      // stray brace.
      EXPECT_NO_THROW(static_cast<void>(fmt::format(fmt::runtime(*body), "a", "b", "c", "d"))) << text.id;
    }
  }
}

// A text that sends the player to a screen names the buttons on the way as they are labelled, in both
// languages: the upload choice is under the garage's Menu, then Settings.
TEST_F(ContentTest, TextsThatPointToAScreenNameItsButtons) {
  const struct {
    const char* text;
    std::vector<const char*> buttons;
  } cases[] = {{"upload_data_desc", {"menu_button", "settings_button"}}};
  const auto& texts = Data().MasterTextCollection()->masterDictionary;
  for (const auto& c : cases) {
    ASSERT_TRUE(texts.count(c.text)) << c.text;
    const game::MasterText* text = texts.at(c.text);
    for (const char* button : c.buttons) {
      ASSERT_TRUE(texts.count(button)) << button;
      const game::MasterText* label = texts.at(button);
      EXPECT_NE(text->english.find(label->english), std::string::npos)
          << c.text << " names " << label->english;
      EXPECT_NE(text->japanese.find("「" + label->japanese + "」"), std::string::npos)
          << c.text << " names " << label->japanese;
    }
  }
}

TEST_F(ContentTest, EveryTextTheScreensAskForExists) {
  for (const char* key : kScreenKeys) ExpectText(key, "screens");
}

// Looks through the game's sources and view layouts for the text keys they use literally.
TEST_F(ContentTest, EveryTextKeyInTheCodeAndViewsExists) {
  // The asset folder sits directly under the repository root, so its parent leads to the sources
  // as well.
  const fs::path repository = mowrace::test::AssetDir().parent_path();
  // Pairs of key and file: a key used several times in one file is checked once, but a key used in
  // two files is reported for both.
  std::set<std::pair<std::string, std::string>> used;
  auto scan = [&](const fs::path& folder, std::initializer_list<const char*> openers,
                  std::initializer_list<const char*> extensions) {
    // recursive_directory_iterator throws when its folder does not exist, so such a folder is left
    // out and adds no keys.
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::string extension = entry.path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
      std::string text = ReadFile(entry.path());
      for (const char* opener : openers) {
        for (const std::string& key : LiteralsAfter(text, opener)) {
          used.emplace(key, fs::relative(entry.path(), repository).string());
        }
      }
    }
  };
  // Both openers are needed, since "Localize(" does not occur inside "LocalizeFormat(".
  scan(repository / "game", {"Localize(", "LocalizeFormat("}, {".h", ".cpp"});
  // The opener stops at the colon; LiteralsAfter skips any blanks between it and the value.
  scan(repository / "assets" / "UI", {"\"masterTextId\":"}, {".json"});
  for (const auto& [key, file] : used) ExpectText(key, file);
}

TEST_F(ContentTest, EveryKeyTheDataRefersToExists) {
  for (const game::CourseData& course : Data().courseDataTable.courseDataList) {
    // The course name and description fields hold text keys, not the words shown to the player, so
    // they are looked up like any other key.
    ExpectText(course.courseName, course.sceneName);
    ExpectText(course.courseDestription, course.sceneName);
  }
  for (const game::MasterAttachment& attachment : Data().MasterAttachmentCollection()->GetList()) {
    ExpectText(attachment.name, attachment.assetName);
  }
  for (const game::TipsData& page : Data().tipsDataTable.tipsDataList) {
    ExpectText(page.titleTextId, "tips " + std::to_string(page.id));
    ExpectText(page.textId, "tips " + std::to_string(page.id));
  }
}

TEST_F(ContentTest, EveryAttachmentIsForSaleAtAPriceTheRaceRewardsCanReach) {
  const auto& attachments = Data().MasterAttachmentCollection()->GetList();
  EXPECT_GE(attachments.size(), 12u);
  std::set<std::string> assets;
  for (const game::MasterAttachment& attachment : attachments) {
    // insert reports false in `second` when the name is already present, so the failure appears at
    // the later of two attachments that share an asset.
    EXPECT_TRUE(assets.insert(attachment.assetName).second)
        << "two attachments share " << attachment.assetName;
    EXPECT_FALSE(attachment.thumbnailName.empty()) << attachment.id;
    EXPECT_NE(attachment.id, 0) << "0 means no attachment";
    // The lookup goes from attachment to shop entry, so an attachment that was added without a
    // price is caught here.
    const game::MasterShop* entry = Data().MasterShopCollection()->GetByMasterAttachmentId(attachment.id);
    // Stops the test on a null entry, because the price is read through it next.
    ASSERT_NE(entry, nullptr) << attachment.assetName << " is not sold";
    // Somewhere between a few races and a long season of them.
    EXPECT_GE(entry->price, 30) << attachment.assetName;
    EXPECT_LE(entry->price, 2000) << attachment.assetName;
  }
}

TEST_F(ContentTest, AnEventIsOpenNowAndEveryEventRacesAOneWayCourse) {
  const auto& events = *Data().MasterEventCollection();
  EXPECT_GE(events.masterList.size(), 2u);
  EXPECT_TRUE(events.IsOpen(1, *game::LocalDateTime::Parse("2026-12-01 00:00:00")));
  EXPECT_TRUE(events.IsOpen(1, *game::LocalDateTime::Parse("2027-12-31 12:00:00")));
  // The closing edge: event 1 is still open at noon on the last day of 2027 and closed from the
  // first second of 2028.
  EXPECT_FALSE(events.IsOpen(1, *game::LocalDateTime::Parse("2028-01-01 00:00:00")));
  for (const game::MasterEvent& event : events.masterList) {
    const game::CourseData* course = Data().courseDataTable.GetByCourseId(event.courseId);
    // A null course must end the test here, as its race type is read on the next line.
    ASSERT_NE(course, nullptr) << "event " << event.id;
    EXPECT_EQ(course->raceType, game::CourseData::RACE_TYPE_ONE_WAY) << "event " << event.id;
    // Strictly less, so an event that ends at the moment it starts is refused too.
    EXPECT_LT(event.startTime, event.endTime) << "event " << event.id;
  }
}

TEST_F(ContentTest, TheTablesFitTogether) {
  const auto& courses = Data().courseDataTable;
  EXPECT_NE(courses.GetNext(0), nullptr) << "an ordinary course is needed";
  for (const game::CourseData& course : courses.courseDataList) {
    auto grade = Data().gradeDataTable.gradeDataDictionary.find(course.courseId);
    // The iterator is dereferenced below, so a course without a grade ends the test at this point.
    ASSERT_NE(grade, Data().gradeDataTable.gradeDataDictionary.end()) << course.sceneName << " has no grade";
    // The grade is stored in both the course table and the grade table, and the two copies must
    // agree.
    EXPECT_EQ(grade->second->grade, course.grade) << course.sceneName;
    // Compares two yes-or-no answers, so it fails both ways: for a one-way course without the
    // Event grade, and for an Event grade on a course that is not one-way.
    EXPECT_EQ(course.raceType == game::CourseData::RACE_TYPE_ONE_WAY, course.grade == game::Grade::Event)
        << course.sceneName;
  }
  for (const game::MasterMission& mission : Data().MasterMissionCollection()->masterList) {
    // A mission's groupId is used as a course id, so each mission must belong to an existing
    // course.
    EXPECT_NE(courses.GetByCourseId(mission.groupId), nullptr) << "mission " << mission.id;
    EXPECT_GT(mission.time, 0) << "mission " << mission.id;
    EXPECT_GT(mission.reward, 0) << "mission " << mission.id;
  }
  for (game::TipsGroup group : {game::TipsGroup::Tips_0001, game::TipsGroup::Tips_0010}) {
    EXPECT_GE(Data().tipsDataTable.GetByGroupId(group).size(), 3u) << static_cast<int>(group);
  }
  const auto& mowers = Data().lawnMowerDataTable.lawnMowerDataList;
  // Ends the test if the list is too short, since the first record is indexed right after.
  ASSERT_GE(mowers.size(), 2u);
  EXPECT_GT(mowers[0].BOOST_SPEED_MAX, mowers[0].SPEED_MAX);
  // Reverse speed is stored as a negative number; a positive value would fail here.
  EXPECT_LT(mowers[0].BACK_SPEED_MAX, 0.0f);
  EXPECT_GT(mowers[0].SPEED_ADD, 0.0f);
}

}  // namespace

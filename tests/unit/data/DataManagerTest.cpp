#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/data/LawnMowerDataTable.h"
#include "sim/base/DataError.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using game::DataError;
using game::DataManager;

class DataManagerTest : public ::testing::Test {
 protected:
  // The resource root returns to the shipped assets before the temporary copy is deleted, so it
  // never names a folder that is gone. Resetting the manager keeps a failed or partial load from
  // reaching the next test.
  void TearDown() override {
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    DataManager::ResetInstance();
    if (!root_.empty()) fs::remove_all(root_);
  }

  // A copy of the shipped data that a test may damage.
  void CopyShippedData() {
    // Each call makes a new folder and overwrites root_. A test that copies more than once must
    // delete the old folder first, as TearDown removes only the last one.
    root_ = mowrace::test::MakeTempDir("mowrace-assets");
    for (const char* folder : {"Data", "MasterData"}) {
      fs::copy(mowrace::test::AssetDir() / folder, root_ / folder, fs::copy_options::recursive);
    }
  }

  std::string Read(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  void Write(const std::string& relative, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a Load that follows sees the full text.
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // Puts a stray character just after the n-th '{' of a file; returns its 1-based byte number.
  std::size_t Break(const std::string& relative, int n) {
    std::string text = Read(relative);
    std::size_t at = 0;
    // Each pass leaves `at` one past the brace it found, so the next search begins after it. In
    // `{"a":{` with n = 2, `at` becomes 1 and then 6.
    for (int i = 0; i < n; ++i) at = text.find('{', at) + 1;
    text.insert(at, "#");
    Write(relative, text);
    // `at` is the stray character's index counted from 0, so its byte number is one more: index 6
    // is byte 7.
    return at + 1;
  }

  // Loads from the damaged copy and hands back the error for the caller to inspect. Some tests
  // call it repeatedly without resetting the manager, so Load has to read the files again after a
  // failure.
  DataError LoadExpectingError() {
    engine::Resources::SetRoot(root_);
    try {
      DataManager::Instance().Load();
    } catch (const DataError& e) {
      return e;
    }
    ADD_FAILURE() << "the damaged data loaded";
    // Reached only when nothing was thrown. The failure is already recorded, and the blank error
    // lets the caller finish its comparisons.
    return DataError("", "");
  }

  // Empty until CopyShippedData runs, which tells TearDown that a test used only the shipped data
  // and there is nothing to delete.
  fs::path root_;
};

TEST_F(DataManagerTest, TheShippedDataLoadsCompletely) {
  DataManager& data = DataManager::Instance();
  ASSERT_NO_THROW(data.Load());
  EXPECT_TRUE(data.IsLoaded());
  ASSERT_NE(data.MasterTextCollection(), nullptr);
  ASSERT_NE(data.MasterMissionCollection(), nullptr);
  ASSERT_NE(data.MasterAttachmentCollection(), nullptr);
  ASSERT_NE(data.MasterShopCollection(), nullptr);
  ASSERT_NE(data.MasterEventCollection(), nullptr);
  EXPECT_TRUE(data.MasterTextCollection()->ready);
  EXPECT_TRUE(data.MasterEventCollection()->ready);
  EXPECT_NE(data.courseDataTable.GetByTrackName("Track0001"), nullptr);
  // Equal sizes mean that no two courses share a dictionary key, since a repeated key would leave
  // the dictionary smaller than the list.
  EXPECT_EQ(data.courseDataTable.courseDataDictionary.size(), data.courseDataTable.courseDataList.size());
  EXPECT_EQ(data.gradeDataTable.gradeDataDictionary.size(), data.gradeDataTable.gradeDataList.size());
  EXPECT_GE(data.lawnMowerDataTable.lawnMowerDataList.size(), 2u);
  EXPECT_FALSE(data.tipsDataTable.tipsDataDictionary.empty());
  EXPECT_FALSE(data.MasterTextCollection()->masterDictionary.empty());

  // The race set-up reads the mower table on its own and gets the same first record.
  game::LawnMowerDataTable mowers = game::LawnMowerDataTable::Load();
  EXPECT_EQ(mowers.lawnMowerDataList.at(0).MODEL_NAME,
            data.lawnMowerDataTable.lawnMowerDataList.at(0).MODEL_NAME);
  // Compares addresses, not contents: the dictionary must point into this table's own list, even
  // after Load has returned the table by value.
  EXPECT_EQ(mowers.lawnMowerDataDictionary.at(mowers.lawnMowerDataList[0].LAWN_MOWER_ID),
            &mowers.lawnMowerDataList[0]);
}

TEST_F(DataManagerTest, ASyntaxErrorNamesTheAssetAndTheByte) {
  const std::pair<const char*, const char*> files[] = {
      {"Data/GradeDataTable.json", "Data/GradeDataTable"},
      {"Data/TipsDataTable.json", "Data/TipsDataTable"},
      {"MasterData/MasterText.json", "MasterData/MasterText"},
      {"MasterData/MasterEvent.json", "MasterData/MasterEvent"},
  };
  for (const auto& [file, asset] : files) {
    CopyShippedData();
    // The damage goes after the second opening brace, so the parser has already accepted some of
    // the file and the reported byte must be a real position, not just the start.
    std::size_t byte = Break(file, 2);
    DataError error = LoadExpectingError();
    // asset() gives the name without its extension, while the message is checked further down for
    // the file name with it.
    EXPECT_EQ(error.asset(), asset);
    std::string message = error.what();
    EXPECT_NE(message.find(fmt::format("byte {}", byte)), std::string::npos) << message;
    EXPECT_NE(message.find(file), std::string::npos) << "names the file: " << message;
    EXPECT_NE(message.find("line "), std::string::npos) << message;
    // The next round makes a new folder, so this one is removed while root_ still names it.
    fs::remove_all(root_);
  }
}

TEST_F(DataManagerTest, TheFirstBrokenFileInLoadOrderIsTheOneReported) {
  CopyShippedData();
  // The shop file is damaged first but the mower file is the one expected, so the result depends
  // on load order and not on the order of the damage.
  Break("MasterData/MasterShop.json", 1);
  Break("Data/LawnMowerDataTable.json", 1);
  EXPECT_EQ(LoadExpectingError().asset(), "Data/LawnMowerDataTable");
}

TEST_F(DataManagerTest, AMissingAssetOrABadRecordIsNamed) {
  CopyShippedData();
  fs::remove(root_ / "MasterData/MasterMission.json");
  DataError missing = LoadExpectingError();
  EXPECT_EQ(missing.asset(), "MasterData/MasterMission");
  EXPECT_NE(std::string(missing.what()).find("missing"), std::string::npos) << missing.what();

  fs::remove_all(root_);
  CopyShippedData();
  std::string shop = Read("MasterData/MasterShop.json");
  std::size_t price = shop.find("\"price\": ");
  ASSERT_NE(price, std::string::npos);
  // Turns `"price": 60` into `"price": "free", "was": 60`. The old number becomes the value of an
  // extra key, so the JSON stays well formed and the fault is the type of the price alone.
  shop.replace(price, std::string("\"price\": ").size(), "\"price\": \"free\", \"was\": ");
  Write("MasterData/MasterShop.json", shop);
  DataError record = LoadExpectingError();
  EXPECT_EQ(record.asset(), "MasterData/MasterShop");
  EXPECT_NE(std::string(record.what()).find("masterArray[0]: key \"price\" must be a number"),
            std::string::npos)
      << record.what();

  fs::remove_all(root_);
  CopyShippedData();
  std::string grades = Read("Data/GradeDataTable.json");
  // Searching from index 1 passes over the outer brace that opens the file and finds the first
  // record.
  std::size_t first = grades.find('{', 1);
  std::size_t end = grades.find('}', first);
  std::string row = grades.substr(first, end - first + 1);
  // The copied record goes in right after the original, behind a comma, so the array still parses
  // and only the repeated courseId is wrong.
  grades.insert(end + 1, ", " + row);
  Write("Data/GradeDataTable.json", grades);
  DataError duplicate = LoadExpectingError();
  EXPECT_EQ(duplicate.asset(), "Data/GradeDataTable");
  EXPECT_NE(std::string(duplicate.what()).find("duplicate courseId"), std::string::npos) << duplicate.what();
}

// The line (1-based) on which `needle` first appears in `text`.
std::size_t LineOfText(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  return at == std::string::npos
             ? 0
             : 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST_F(DataManagerTest, EveryBadValueIsOneDataErrorNamingTheFileAndTheLine) {
  struct Case {
    const char* file;
    std::string from, to;  // the first `from` in the file becomes `to`
    const char* says;      // part of the message
  };
  const Case cases[] = {
      // Numbers out of the range the game can use.
      {"Data/CourseDataTable.json", "41.16", "1e20", "outside -1000"},
      {"Data/CourseDataTable.json", "91.6", "1e300", "rotation[1] is 1e+300"},
      {"Data/CourseDataTable.json", "\"courseId\": 1,", "\"courseId\": 1.5,", "must be a whole number"},
      {"Data/CourseDataTable.json", "\"raceType\": 0", "\"raceType\": 7", "raceType must be 0 or 1"},
      {"Data/CourseDataTable.json", "\"uiType\": 1,", "\"uiType\": -4,", "\"uiType\" is -4"},
      {"Data/CourseDataTable.json", "\"grade\": 100", "\"grade\": 101", "grade 101 is not a grade"},
      {"Data/GradeDataTable.json", "\"courseId\": 1,", "\"courseId\": 2147483648,", "outside 1…9999"},
      {"Data/LawnMowerDataTable.json", "\"SPEED_MAX\": 7.5", "\"SPEED_MAX\": 1e39", "\"SPEED_MAX\" is 1e+39"},
      {"Data/LawnMowerDataTable.json", "\"BRAKE_COEFF\": 0.93", "\"BRAKE_COEFF\": 1.5", "outside 0…1"},
      {"Data/LawnMowerDataTable.json", "\"DRIFT_INTERVAL\": 1.5", "\"DRIFT_INTERVAL\": 0",
       "must be positive"},
      {"Data/LawnMowerDataTable.json", "\"LAWN_MOWER_ID\": 1,", "\"LAWN_MOWER_ID\": -1,", "is -1"},
      {"Data/TipsDataTable.json", "\"isImageFull\": false", "\"isImageFull\": \"no\"", "true or false"},
      {"MasterData/MasterMission.json", "\"time\": 77,", "\"time\": -1,", "\"time\" is -1"},
      {"MasterData/MasterShop.json", "\"price\": 60,", "\"price\": 2000000000,", "outside"},
      {"MasterData/MasterEvent.json", "\"2026-12-01 00:00:00\"", "\"tomorrow\"", "is not a date"},
      {"MasterData/MasterEvent.json", "\"rewardCoins\": 100", "\"rewardCoins\": true", "must be a number"},
      {"MasterData/MasterText.json", "\"english\": \"Yes\"", "\"english\": 5", "wrong type"},
      // A repeated key points at the record that repeats it (the extra space only makes the line unique).
      {"Data/GradeDataTable.json", "\"courseId\": 2,", "\"courseId\":  1,", "duplicate courseId 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.to);
    CopyShippedData();
    std::string text = Read(c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    Write(c.file, text);
    const DataError error = LoadExpectingError();
    const std::string message = error.what();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // The line holding the bad value, and the file's own path in front of it.
    const std::size_t line = LineOfText(text, c.to);
    EXPECT_EQ(error.line(), line) << message;
    EXPECT_EQ(message.rfind((root_ / c.file).string() + ":" + std::to_string(line) + ": ", 0), 0u) << message;
    fs::remove_all(root_);
  }
}

TEST_F(DataManagerTest, AMissingKeyPointsAtItsRecord) {
  CopyShippedData();
  std::string text = Read("Data/CourseDataTable.json");
  const std::size_t second = text.find("\"courseId\": 2,");
  // The search starts at the second course, so the first record keeps its key. If that course is
  // not found, `second` is npos and this search fails as well, so one ASSERT covers both.
  const std::size_t uiType = text.find("\"uiType\": 1,", second);
  ASSERT_NE(uiType, std::string::npos);
  // The trailing comma goes together with the key, which keeps the JSON well formed and leaves the
  // missing key as the only fault.
  text.erase(uiType, std::string("\"uiType\": 1,").size());
  Write("Data/CourseDataTable.json", text);
  const DataError error = LoadExpectingError();
  // Records are counted from 0 in the message, so the second course is courseDataList[1].
  EXPECT_NE(std::string(error.what()).find("courseDataList[1]: missing key \"uiType\""), std::string::npos)
      << error.what();
  // The line of the record's opening brace.
  const std::size_t brace = text.rfind('{', text.find("\"courseId\": 2,"));
  // A missing key has no line of its own, so the error points to the start of its record. The
  // brace comes before the erased text, so the removal does not shift the line counted here.
  EXPECT_EQ(error.line(), 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + brace, '\n')))
      << error.what();
}

}  // namespace

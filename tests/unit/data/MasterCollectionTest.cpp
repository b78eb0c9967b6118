#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/MasterAttachmentCollection.h"
#include "game/data/MasterMissionCollection.h"
#include "game/data/MasterShopCollection.h"
#include "game/data/MasterTextCollection.h"
#include "sim/base/DataError.h"

namespace {

using namespace game;

// Overlapping matches count too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa".
std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

class MasterCollectionTest : public ::testing::Test {
 protected:
  // Runs before each test, so the messages looked for on stderr do not depend on a log setting
  // left by earlier code.
  void SetUp() override { engine::Debug::setLogEnabled(true); }
};

TEST_F(MasterCollectionTest, ARepeatedIdKeepsTheFirstRecordAndIsReportedOnce) {
  testing::internal::CaptureStderr();
  MasterShopCollection shop = MasterShopCollection::LoadFromJson(R"({"masterArray": [
    {"id": 1, "attachmentId": 10, "price": 60, "productDesc": "first"},
    {"id": 2, "attachmentId": 20, "price": 80, "productDesc": ""},
    {"id": 1, "attachmentId": 30, "price": 99, "productDesc": "second"},
    {"id": 3, "attachmentId": 40, "price": 100, "productDesc": ""}
  ]})");
  std::string log = testing::internal::GetCapturedStderr();
  // The two counts work together: the first shows that id 1 was named, the second that no other
  // duplicate was reported.
  EXPECT_EQ(Count(log, "key duplicated:1"), 1u) << log;
  EXPECT_EQ(Count(log, "key duplicated"), 1u) << log;
  shop.Init();
  // The repeat must be gone from masterList itself and not just from the lookup: four input
  // records leave three, still in input order.
  std::vector<int> ids;
  for (const MasterShop& entry : shop.masterList) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  ASSERT_NE(shop.Get(1), nullptr);
  EXPECT_EQ(shop.Get(1)->productDesc, "first");
  // Comparing addresses shows that Get points into masterList instead of at a copy. Id 3 was the
  // fourth record but sits at index 2 once the repeat is dropped.
  EXPECT_EQ(shop.Get(3), &shop.masterList[2]);
}

TEST_F(MasterCollectionTest, InitKeepsTheFirstOfRepeatedIdsSilently) {
  MasterTextCollection texts;
  // Filling masterList directly bypasses LoadFromJson, so the repeated "a" is still present when
  // Init runs.
  texts.masterList = {MasterText("a", "一", "one"), MasterText("a", "二", "two"),
                      MasterText("b", "三", "three")};
  testing::internal::CaptureStderr();
  texts.Init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(texts.ready);
  ASSERT_NE(texts.Get("a"), nullptr);
  // "two" here would mean that the later record had overwritten the earlier one in the index.
  EXPECT_EQ(texts.Get("a")->english, "one");
}

TEST_F(MasterCollectionTest, AMissingIdIsNullAndLogged) {
  MasterMissionCollection missions = MasterMissionCollection::LoadFromJson(R"({"masterArray": []})");
  missions.Init();
  // Capturing starts after loading and Init, so the message can come only from Get.
  testing::internal::CaptureStderr();
  EXPECT_EQ(missions.Get(42), nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("42 not found"), std::string::npos) << log;
}

TEST_F(MasterCollectionTest, MissionsOfACourseComeInDataOrder) {
  // The ids are out of numeric order and the groups interleaved on purpose: group 1 must give 13,
  // 11, where sorting by id would give 11, 13.
  MasterMissionCollection missions = MasterMissionCollection::LoadFromJson(R"({"masterArray": [
    {"id": 13, "groupId": 1, "time": 60, "reward": 50, "achievementAnd": "a13", "achievementIOS": "i13"},
    {"id": 21, "groupId": 2, "time": 80, "reward": 20, "achievementAnd": "a21", "achievementIOS": "i21"},
    {"id": 11, "groupId": 1, "time": 90, "reward": 20, "achievementAnd": "a11", "achievementIOS": "i11"}
  ]})");
  missions.Init();
  std::vector<int> ids;
  for (const MasterMission* mission : missions.GetByGroupId(1)) ids.push_back(mission->id);
  EXPECT_EQ(ids, (std::vector<int>{13, 11}));
  EXPECT_TRUE(missions.GetByGroupId(7).empty());
  EXPECT_EQ(missions.Get(21)->achievementIOS, "i21");
}

TEST_F(MasterCollectionTest, TheShopFindsTheFirstEntrySellingAnAttachment) {
  // Entries 5 and 7 both sell attachment 2, and the later one is cheaper (10 against 60). Getting
  // 5 shows that position decides, not price.
  MasterShopCollection shop = MasterShopCollection::LoadFromJson(R"({"masterArray": [
    {"id": 5, "attachmentId": 2, "price": 60, "productDesc": ""},
    {"id": 6, "attachmentId": 3, "price": 80, "productDesc": ""},
    {"id": 7, "attachmentId": 2, "price": 10, "productDesc": ""}
  ]})");
  shop.Init();
  ASSERT_NE(shop.GetByMasterAttachmentId(2), nullptr);
  EXPECT_EQ(shop.GetByMasterAttachmentId(2)->id, 5);
  EXPECT_EQ(shop.GetByMasterAttachmentId(4), nullptr);
}

TEST_F(MasterCollectionTest, TheAttachmentListIsTheCollectionsOwn) {
  MasterAttachmentCollection attachments = MasterAttachmentCollection::LoadFromJson(R"({"masterArray": [
    {"id": 1, "name": "attachment_name_0001", "assetName": "StrawHat", "thumbnailName": "StrawHat"}
  ]})");
  EXPECT_EQ(&attachments.GetList(), &attachments.masterList);
  // The index survives the collection being moved into its holder.
  attachments.Init();
  MasterAttachmentCollection moved = std::move(attachments);
  // A lookup that still led into the moved-from collection would fail this address comparison.
  EXPECT_EQ(moved.Get(1), &moved.masterList[0]);
}

TEST_F(MasterCollectionTest, AMalformedRecordNamesItsPositionAndField) {
  // Each pair holds a JSON text and a fragment its error message must contain. The second case
  // puts a good record first, so "masterArray[1]" shows that positions count from zero and follow
  // the failing record.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"masterArray": [{"id": 1, "attachmentId": 1, "productDesc": ""}]})",
       "masterArray[0]: missing key \"price\""},
      {R"({"masterArray": [{"id": 1, "attachmentId": 1, "price": 5, "productDesc": ""},
                           {"id": 2, "attachmentId": 1, "price": "cheap", "productDesc": ""}]})",
       "masterArray[1]: key \"price\" must be a number"},
      {R"({"masterArray": [{"id": 1, "attachmentId": 1, "price": -5, "productDesc": ""}]})",
       "must not be negative"},
      {R"({"masterArray": [{"id": 1, "attachmentId": 1, "price": 5, "productDesc": 3}]})",
       "\"productDesc\" has the wrong type"},
      {R"({"records": []})", "needs an array \"masterArray\""},
      {R"([1, 2])", "must be a JSON object"},
      {R"({"masterArray": [7]})", "masterArray[0]: must be an object"},
  };
  for (const auto& [json, expected] : cases) {
    try {
      MasterShopCollection::LoadFromJson(json);
      // Reached only if loading did not throw. The failure is non-fatal, so the remaining cases
      // still run; an exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "accepted " << json;
    } catch (const DataFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace

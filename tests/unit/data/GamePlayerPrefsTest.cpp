#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/unit/data/PrefsFixture.h"

namespace {

using game::GamePlayerPrefs;
using platform::SystemLanguage;

class GamePlayerPrefsTest : public mowrace::test::PrefsFixture {};

TEST_F(GamePlayerPrefsTest, AFreshInstallReadsTheStartingState) {
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 100);
  EXPECT_EQ(GamePlayerPrefs::GetTuningSpeed(), 1);
  EXPECT_EQ(GamePlayerPrefs::GetTuningSteering(), 3);
  EXPECT_EQ(GamePlayerPrefs::GetTuningAccel(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetTuningParameter(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetGhostOption(), 2);
  // An option of 1 is reported although no key is stored, so a caller that must tell a default
  // from the player's own choice has to ask IsExistUploadOption.
  EXPECT_EQ(GamePlayerPrefs::GetUploadOption(), 1);
  EXPECT_FALSE(GamePlayerPrefs::IsExistUploadOption());
  EXPECT_TRUE(GamePlayerPrefs::GetDisplayMessage());
  EXPECT_EQ(GamePlayerPrefs::GetUserId(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetUserName(), "");
  EXPECT_EQ(GamePlayerPrefs::GetVSWin(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 0);
  EXPECT_TRUE(GamePlayerPrefs::GetIntList(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY).empty());
  EXPECT_TRUE(GamePlayerPrefs::GetEventList().empty());
  EXPECT_TRUE(GamePlayerPrefs::CanReview());
  EXPECT_FALSE(GamePlayerPrefs::IsClearMission(11));
  EXPECT_FALSE(GamePlayerPrefs::IsSawTutorialTips(1));
  EXPECT_FALSE(GamePlayerPrefs::HasKey(GamePlayerPrefs::BestTrackKey("0001")));
  EXPECT_EQ(GamePlayerPrefs::GetLanguage(), platform::DeviceLanguage::Current());
  // A fresh install has written nothing yet.
  EXPECT_FALSE(std::filesystem::exists(dir_ / std::string(platform::PreferenceStore::kFileName)));
}

TEST_F(GamePlayerPrefsTest, TheCoinBalanceNeverGoesBelowZeroNorWrapsRound) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int balance;
    std::function<void()> change;
    int expected;
    const char* what;
  };
  // Results are clamped to the range 0 to kMax. 30 - 50 gives 0 instead of -20, and kMax - 1 + 10
  // stays at kMax. Subtracting the most negative int is the hardest case: 5 + 2147483648 =
  // 2147483653 does not fit an int, and neither does the negated amount, so the sum needs a wider
  // type before it is clamped.
  const Case cases[] = {
      {30, [] { GamePlayerPrefs::SubtractCoin(50); }, 0, "subtract 50 from 30"},
      {30, [] { GamePlayerPrefs::SubtractCoin(30); }, 0, "subtract all"},
      {100, [] { GamePlayerPrefs::SubtractCoin(20); }, 80, "subtract 20"},
      {100, [] { GamePlayerPrefs::AddCoin(25); }, 125, "add 25"},
      {10, [] { GamePlayerPrefs::AddCoin(-40); }, 0, "add a negative amount"},
      {10, [] { GamePlayerPrefs::SetCoin(-5); }, 0, "set negative"},
      {10, [] { GamePlayerPrefs::SetCoin(12345); }, 12345, "set"},
      {kMax - 1, [] { GamePlayerPrefs::AddCoin(10); }, kMax, "add past the int range"},
      {5, [] { GamePlayerPrefs::SubtractCoin(std::numeric_limits<int>::min()); }, kMax,
       "subtract the most negative"},
  };
  for (const Case& c : cases) {
    GamePlayerPrefs::SetCoin(c.balance);
    c.change();
    EXPECT_EQ(GamePlayerPrefs::GetCoin(), c.expected) << c.what;
    // The default of -1 keeps a missing key from passing as a stored balance of 0.
    EXPECT_EQ(OnDisk().GetInt("Coin", -1), c.expected) << c.what << " (on disk)";
  }
}

// A stored tuning level is read inside 0 to 4 whatever the file holds: a level of -3 once freed eight
// points the player never bought, and a 9 made the mower faster than the top level.
TEST_F(GamePlayerPrefsTest, AStoredTuningLevelIsReadWithinItsRange) {
  const std::pair<int, int> cases[] = {{-3, 0},
                                       {-1, 0},
                                       {0, 0},
                                       {2, 2},
                                       {4, 4},
                                       {5, 4},
                                       {9, 4},
                                       {std::numeric_limits<int>::min(), 0},
                                       {std::numeric_limits<int>::max(), 4}};
  for (const auto& [stored, read] : cases) {
    GamePlayerPrefs::SetInt(GamePlayerPrefs::SPEED_KEY, stored);
    GamePlayerPrefs::SetInt(GamePlayerPrefs::STEERING_KEY, stored);
    GamePlayerPrefs::SetInt(GamePlayerPrefs::ACCEL_KEY, stored);
    EXPECT_EQ(GamePlayerPrefs::GetTuningSpeed(), read) << stored;
    EXPECT_EQ(GamePlayerPrefs::GetTuningSteering(), read) << stored;
    EXPECT_EQ(GamePlayerPrefs::GetTuningAccel(), read) << stored;
  }
}

TEST_F(GamePlayerPrefsTest, IntListsReadOnlyThePiecesThatAreNumbers) {
  // The text is split at commas and each piece must be a complete decimal int with at most one
  // sign; surrounding spaces are allowed. Other pieces are dropped whole, not read up to the first
  // bad character, so "1.5,2,0x10,16,1e3" gives {2, 16}. Values outside the int range, such as
  // 2147483648, are dropped as well and not clamped.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"3,,x,7", {3, 7}},
      {"", {}},
      {"5", {5}},
      {"1,2,", {1, 2}},
      {",,,", {}},
      {"-2,+4", {-2, 4}},
      {"2147483648,1,-2147483649", {1}},
      {"2147483647,-2147483648", {2147483647, -2147483648}},
      {"1.5,2,0x10,16,1e3", {2, 16}},
      {" 8 , 9", {8, 9}},
      {"+-3,--4,4-", {}},
  };
  for (const auto& [text, expected] : cases) {
    // The raw string is written directly, bypassing SetIntList, because that function would not
    // produce malformed text like this.
    GamePlayerPrefs::SetString(GamePlayerPrefs::EVENTS_KEY, text);
    EXPECT_EQ(GamePlayerPrefs::GetEventList(), expected) << '"' << text << '"';
  }
}

TEST_F(GamePlayerPrefsTest, IntListsAreStoredAsCommaSeparatedDecimals) {
  const std::pair<std::vector<int>, const char*> cases[] = {
      {{5}, "5"}, {{}, ""}, {{1, -2, 30}, "1,-2,30"}, {{0, 0}, "0,0"}};
  for (const auto& [list, expected] : cases) {
    GamePlayerPrefs::SetIntList("List", list);
    // The default "absent" shows that an empty list is stored as an empty string under an existing
    // key, not by removing the key.
    EXPECT_EQ(GamePlayerPrefs::GetString("List", "absent"), expected);
    EXPECT_EQ(GamePlayerPrefs::GetIntList("List"), list);
  }
}

TEST_F(GamePlayerPrefsTest, PurchasesAndOpenedEventsAreAddedOnce) {
  GamePlayerPrefs::SetString(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY, "3,7");
  // Buying an owned attachment leaves the stored text as it is, while a new one is appended at the
  // end.
  GamePlayerPrefs::Purchase(3);
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY, ""), "3,7");
  GamePlayerPrefs::Purchase(9);
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY, ""), "3,7,9");
  EXPECT_TRUE(GamePlayerPrefs::IsPurchased(7));
  EXPECT_FALSE(GamePlayerPrefs::IsPurchased(4));

  GamePlayerPrefs::OpenEvent(2);
  GamePlayerPrefs::OpenEvent(1);
  GamePlayerPrefs::OpenEvent(2);
  // The order is that of first opening, not numeric, and the second OpenEvent(2) neither adds an
  // entry nor moves the existing one.
  EXPECT_EQ(GamePlayerPrefs::GetEventList(), (std::vector<int>{2, 1}));
}

// Which writes reach the disk at once: a fresh start right after each call must see exactly these.
TEST_F(GamePlayerPrefsTest, SettersFlushButListWritesAndDeletionsWaitForTheNextFlush) {
  // visible inspects a store opened from disk and tells whether the effect of write can be seen
  // there. flushes is the answer expected immediately after the call; after the next flushing
  // write the answer must be true in every case.
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<bool(platform::PreferenceStore&)> visible;
    bool flushes;
  };
  using S = platform::PreferenceStore;
  // The literal keys and values pin the saved format, so renaming a key, even one spelled like
  // "TutotirialTips2", would lose players' existing data. Japanese is stored as 22. AddCoin(5)
  // must leave 105, because the preceding DeleteAll brings back the default balance of 100.
  const Case cases[] = {
      {"SetInt", [] { GamePlayerPrefs::SetInt("A", 4); }, [](S& s) { return s.GetInt("A", 0) == 4; }, true},
      {"SetFloat", [] { GamePlayerPrefs::SetFloat("BestTrack0001", 61.5f); },
       [](S& s) { return s.GetFloat("BestTrack0001", 0) == 61.5f; }, true},
      {"SetString", [] { GamePlayerPrefs::SetString("CurrentTrack0001", "01:01:500"); },
       [](S& s) { return s.GetString("CurrentTrack0001", "") == "01:01:500"; }, true},
      {"SetUserId", [] { GamePlayerPrefs::SetUserId(42); }, [](S& s) { return s.GetInt("UserId", 0) == 42; },
       true},
      {"SetUserName", [] { GamePlayerPrefs::SetUserName("Ann"); },
       [](S& s) { return s.GetString("UserName", "") == "Ann"; }, true},
      {"AddCoin", [] { GamePlayerPrefs::AddCoin(5); }, [](S& s) { return s.GetInt("Coin", 0) == 105; }, true},
      {"SetTuningSpeed", [] { GamePlayerPrefs::SetTuningSpeed(4); },
       [](S& s) { return s.GetInt("TuningSpeedKey", 0) == 4; }, true},
      {"AddVSWin", [] { GamePlayerPrefs::AddVSWin(); }, [](S& s) { return s.GetInt("KEY_WIN_VS", 0) == 1; },
       true},
      {"SetGhostOption", [] { GamePlayerPrefs::SetGhostOption(3); },
       [](S& s) { return s.GetInt("KEY_GHOST_OPTION", 0) == 3; }, true},
      {"SetUploadOption", [] { GamePlayerPrefs::SetUploadOption(0); },
       [](S& s) { return s.HasKey("KEY_UPLOAD") && s.GetInt("KEY_UPLOAD", 1) == 0; }, true},
      {"SetLanauge", [] { GamePlayerPrefs::SetLanauge(SystemLanguage::Japanese); },
       [](S& s) { return s.GetInt("KEY_LANGUAGE", 0) == 22; }, true},
      {"ClearMission", [] { GamePlayerPrefs::ClearMission(12); },
       [](S& s) { return s.GetInt("Mission12", 0) == 1; }, true},
      {"SawTutorialTips", [] { GamePlayerPrefs::SawTutorialTips(2); },
       [](S& s) { return s.GetInt("TutotirialTips2", 0) == 1; }, true},
      {"FinishReview", [] { GamePlayerPrefs::FinishReview(); },
       [](S& s) { return s.GetInt("Review", 0) == 1; }, true},
      {"SetCurrentAttachment", [] { GamePlayerPrefs::SetCurrentAttachment(6); },
       [](S& s) { return s.GetInt("Attachment", 0) == 6; }, true},
      {"SetIntList",
       [] {
         GamePlayerPrefs::SetIntList("L", {1, 2});
       },
       [](S& s) { return s.GetString("L", "") == "1,2"; }, false},
      {"Purchase", [] { GamePlayerPrefs::Purchase(5); },
       [](S& s) { return s.GetString("PurchasedAttachments", "") == "5"; }, false},
      {"OpenEvent", [] { GamePlayerPrefs::OpenEvent(1); },
       [](S& s) { return s.GetString("Events", "") == "1"; }, false},
      {"DeleteKey", [] { GamePlayerPrefs::DeleteKey("Keep"); }, [](S& s) { return !s.HasKey("Keep"); },
       false},
      {"DeleteAll", [] { GamePlayerPrefs::DeleteAll(); }, [](S& s) { return !s.HasKey("Keep"); }, false},
  };
  for (const Case& c : cases) {
    // DeleteAll leaves its deletions pending, and the SetInt after it flushes them together with
    // "Keep". Each case therefore starts from a disk holding that one key. Without this step a
    // value left by an earlier case could satisfy visible, and the two deletion cases would have
    // nothing to delete.
    GamePlayerPrefs::DeleteAll();
    GamePlayerPrefs::SetInt("Keep", 1);
    c.write();
    // This must be read before the SetInt of "Other", which would flush the pending write. It is a
    // named variable because visible takes a non-const reference, which cannot bind to a
    // temporary.
    platform::PreferenceStore disk = OnDisk();
    EXPECT_EQ(c.visible(disk), c.flushes) << c.what;
    // The next flushing write carries whatever was pending.
    GamePlayerPrefs::SetInt("Other", 1);
    platform::PreferenceStore later = OnDisk();
    EXPECT_TRUE(c.visible(later)) << c.what << " after the next flush";
  }
}

TEST_F(GamePlayerPrefsTest, PendingListWritesAreFlushedWhenTheGameCloses) {
  // Purchase on its own leaves the list pending, so the value found on disk below got there
  // through Close.
  GamePlayerPrefs::Purchase(8);
  platform::PlayerPrefs::Close();
  EXPECT_EQ(OnDisk().GetString("PurchasedAttachments", ""), "8");
}

TEST_F(GamePlayerPrefsTest, FlagsAreSetOnlyByAStoredOne) {
  // Flags are compared with 1 and not tested for non-zero, so 2 and -1 count as unset.
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [stored, expected] : cases) {
    GamePlayerPrefs::SetInt("KEY_MESSAGE_DISPLAY", stored);
    GamePlayerPrefs::SetInt("Mission12", stored);
    GamePlayerPrefs::SetInt("TutotirialTips1", stored);
    EXPECT_EQ(GamePlayerPrefs::GetDisplayMessage(), expected) << stored;
    EXPECT_EQ(GamePlayerPrefs::IsClearMission(12), expected) << stored;
    EXPECT_EQ(GamePlayerPrefs::IsSawTutorialTips(1), expected) << stored;
  }
  GamePlayerPrefs::SawTutorialTips(1);
  GamePlayerPrefs::ResetTutorialTips(1);
  EXPECT_FALSE(GamePlayerPrefs::IsSawTutorialTips(1));
  // A reset stores 0 and keeps the key; had the key been deleted, the default of -1 would come
  // back.
  EXPECT_EQ(GamePlayerPrefs::GetInt("TutotirialTips1", -1), 0);
}

TEST_F(GamePlayerPrefsTest, TheReviewIsDoneOnceTheKeyExistsWhateverItHolds) {
  // The existence of the key decides, so even a stored 0 ends the review prompt. The deletion at
  // the top of each round takes effect in memory at once, although it has not been flushed.
  for (int stored : {0, 1, 5}) {
    GamePlayerPrefs::DeleteKey("Review");
    EXPECT_TRUE(GamePlayerPrefs::CanReview());
    GamePlayerPrefs::SetInt("Review", stored);
    EXPECT_FALSE(GamePlayerPrefs::CanReview()) << stored;
  }
}

TEST_F(GamePlayerPrefsTest, TheChosenLanguageWinsOverTheDevice) {
  GamePlayerPrefs::SetLanauge(SystemLanguage::Japanese);
  EXPECT_EQ(GamePlayerPrefs::GetLanguage(), SystemLanguage::Japanese);
  GamePlayerPrefs::SetLanauge(SystemLanguage::English);
  EXPECT_EQ(GamePlayerPrefs::GetLanguage(), SystemLanguage::English);
  // A stored code is returned as it is, with no fallback to the device language. LocalizeTest
  // shows that 14 is a code without texts.
  GamePlayerPrefs::SetInt("KEY_LANGUAGE", 14);
  EXPECT_EQ(static_cast<int>(GamePlayerPrefs::GetLanguage()), 14);
}

TEST_F(GamePlayerPrefsTest, HousekeepingClearsTheOldLayoutOnlyOnce) {
  // An empty optional means that the key is not written before Housekeeping runs.
  struct Case {
    std::optional<int> version;
    std::optional<int> ghostOption;
    bool oldKeysRemain;
    int ghostAfter;
  };
  // Version 1 alone leaves the old keys in place; a missing version, 0 and the higher 2 all
  // trigger the clearing. An existing ghost option survives it, as in the row that starts with
  // version 0 and option 1, and a missing one becomes 2. A stored 0 is kept and not taken for
  // missing.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, 2},
      {0, 1, false, 1},
      {2, std::nullopt, false, 2},
      {1, 0, true, 0},
      {1, std::nullopt, true, 2},
  };
  for (const Case& c : cases) {
    GamePlayerPrefs::DeleteAll();
    if (c.version) GamePlayerPrefs::SetInt("Version", *c.version);
    // This is the plain "GhostOption" key, separate from the "KEY_GHOST_OPTION" that
    // SetGhostOption writes.
    if (c.ghostOption) GamePlayerPrefs::SetInt("GhostOption", *c.ghostOption);
    GamePlayerPrefs::SetString("CurrentRecord", "old");
    GamePlayerPrefs::SetFloat("PlayerBest", 70.0f);
    GamePlayerPrefs::Housekeeping();
    // Nothing else is written after Housekeeping, so finding its changes here shows that it
    // flushes them itself.
    platform::PreferenceStore disk = OnDisk();
    EXPECT_EQ(disk.HasKey("CurrentRecord"), c.oldKeysRemain);
    EXPECT_EQ(disk.HasKey("PlayerBest"), c.oldKeysRemain);
    EXPECT_EQ(disk.GetInt("GhostOption", -1), c.ghostAfter);
    EXPECT_EQ(disk.GetInt("Version", -1), 1);
  }
}

TEST_F(GamePlayerPrefsTest, AShopEntryCanBeBoughtUntilItsAttachmentIsOwned) {
  game::DataManager::Instance().Load();
  const game::MasterShopCollection* shop = game::DataManager::Instance().MasterShopCollection();
  // This must stop the test, because front() on an empty list is undefined behaviour.
  ASSERT_FALSE(shop->masterList.empty());
  const game::MasterShop& entry = shop->masterList.front();
  EXPECT_TRUE(GamePlayerPrefs::CanPurchaseByMasterProductId(entry.id));
  // Purchase takes the attachment id, whereas CanPurchaseByMasterProductId takes the id of the
  // shop entry and has to get from there to the attachment. Mixing up the two ids would break this
  // test as soon as they differ.
  GamePlayerPrefs::Purchase(entry.attachmentId);
  EXPECT_FALSE(GamePlayerPrefs::CanPurchaseByMasterProductId(entry.id));
  // A product id that is not in the shop cannot be bought, even though nothing is owned under it.
  EXPECT_FALSE(GamePlayerPrefs::CanPurchaseByMasterProductId(-12345));
}

}  // namespace

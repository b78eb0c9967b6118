#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = mowrace::test::MakeTempDir("mowrace-store"); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path StoreFile() const { return dir_ / std::string(PreferenceStore::kFileName); }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  static void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // A saved store with a bit of everything, as bytes on disk.
  std::string SampleFile() {
    PreferenceStore store(dir_);
    store.SetInt("Coin", 340);
    store.SetFloat("BestTrack0001", 62.345f);
    store.SetString("UserName", "Ann");
    store.SetString("PurchasedAttachments", "1,4,9");
    EXPECT_TRUE(store.Save());
    return ReadAll(StoreFile());
  }

  fs::path dir_;
};

TEST_F(PreferenceStoreTest, EveryValueComesBackExactlyAfterARestart) {
  const std::pair<std::string, std::int32_t> ints[] = {{"zero", 0},
                                                       {"minus", -1},
                                                       {"min", std::numeric_limits<std::int32_t>::min()},
                                                       {"max", std::numeric_limits<std::int32_t>::max()}};
  const std::pair<std::string, float> floats[] = {{"tenth", 0.1f},
                                                  {"negative zero", -0.0f},
                                                  {"largest", std::numeric_limits<float>::max()},
                                                  {"smallest", std::numeric_limits<float>::denorm_min()},
                                                  {"time", 62.3456f},
                                                  {"infinite", std::numeric_limits<float>::infinity()}};
  const std::pair<std::string, std::string> texts[] = {
      {"empty", ""},
      {"line breaks", "first\nsecond\n"},
      {"zero byte", std::string("a\0b", 3)},
      {"not utf-8", "\xff\xfe\x80"},
      {"名前", "芝刈りレーサー"},
      {"key with spaces\nand a break", "i 3 4\nlooks like a record"}};
  {
    PreferenceStore store(dir_);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : texts) store.SetString(key, value);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(dir_);
  EXPECT_FALSE(reopened.MovedAsidePath());
  EXPECT_EQ(reopened.Count(), std::size(ints) + std::size(floats) + std::size(texts));
  for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
  for (const auto& [key, value] : floats) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat(key, 7.0f)), std::bit_cast<std::uint32_t>(value))
        << key;
  }
  for (const auto& [key, value] : texts) EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
}

TEST_F(PreferenceStoreTest, AValueIsReadOnlyWithTheTypeItWasWrittenWith) {
  PreferenceStore store(dir_);
  store.SetInt("Coin", 5);
  store.SetString("UserName", "Ann");
  EXPECT_EQ(store.GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coin", "none"), "none");
  EXPECT_EQ(store.GetInt("UserName", -3), -3);
  EXPECT_TRUE(store.HasKey("Coin"));
  store.SetFloat("Coin", 2.5f);
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_EQ(store.GetFloat("Coin", 0.0f), 2.5f);
}

TEST_F(PreferenceStoreTest, ChangesReachTheFileOnlyWhenSaved) {
  {
    PreferenceStore store(dir_);
    store.SetInt("kept", 1);
    store.SetInt("dropped", 2);
    ASSERT_TRUE(store.Save());
    store.SetInt("pending", 3);
    store.DeleteKey("dropped");
    EXPECT_TRUE(store.HasUnsavedChanges());
    PreferenceStore meanwhile(dir_);
    EXPECT_FALSE(meanwhile.HasKey("pending"));
    EXPECT_EQ(meanwhile.GetInt("dropped", 0), 2);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PreferenceStore after(dir_);
  EXPECT_EQ(after.GetInt("kept", 0), 1);
  EXPECT_EQ(after.GetInt("pending", 0), 3);
  EXPECT_FALSE(after.HasKey("dropped"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreOnceSaved) {
  SampleFile();
  PreferenceStore store(dir_);
  ASSERT_EQ(store.Count(), 4u);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Coin"));
  EXPECT_EQ(PreferenceStore(dir_).Count(), 4u);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir_).Count(), 0u);
}

// Every cut of a good file, and every single damaged byte, is caught: the store must never start from
// half a file as if it were the player's state.
TEST_F(PreferenceStoreTest, EveryTruncationAndEveryFlippedByteIsDetected) {
  const std::string good = SampleFile();
  ASSERT_GT(good.size(), 40u);
  int caseNumber = 0;
  auto expectRejected = [&](const std::string& bytes, const std::string& what) {
    fs::path dir = dir_ / ("case" + std::to_string(caseNumber++));
    fs::create_directories(dir);
    WriteAll(dir / std::string(PreferenceStore::kFileName), bytes);
    testing::internal::CaptureStderr();
    PreferenceStore store(dir);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.Count(), 0u) << what;
    ASSERT_TRUE(store.MovedAsidePath()) << what;
    EXPECT_EQ(ReadAll(*store.MovedAsidePath()), bytes) << what;
    EXPECT_NE(err.find(store.MovedAsidePath()->string()), std::string::npos) << what;
  };
  for (std::size_t length = 0; length < good.size(); ++length) {
    expectRejected(good.substr(0, length), "cut at " + std::to_string(length));
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string damaged = good;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    expectRejected(damaged, "flipped byte " + std::to_string(at));
  }
}

TEST_F(PreferenceStoreTest, AnUnreadableStoreIsKeptAsideAndANewOneStartsWithDefaults) {
  const std::string junk = "this is not a preference file";
  WriteAll(StoreFile(), junk);
  testing::internal::CaptureStderr();
  PreferenceStore store(dir_);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("default settings"), std::string::npos) << err;
  ASSERT_TRUE(store.MovedAsidePath());
  EXPECT_EQ(store.GetInt("Coin", 100), 100);

  store.SetInt("Coin", 120);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadAll(*store.MovedAsidePath()), junk);
  EXPECT_EQ(PreferenceStore(dir_).GetInt("Coin", 0), 120);

  // A second bad file on the same day does not overwrite the first one kept aside.
  WriteAll(StoreFile(), "more junk");
  testing::internal::CaptureStderr();
  PreferenceStore again(dir_);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(again.MovedAsidePath());
  EXPECT_NE(*again.MovedAsidePath(), *store.MovedAsidePath());
  EXPECT_EQ(ReadAll(*store.MovedAsidePath()), junk);
  EXPECT_EQ(ReadAll(*again.MovedAsidePath()), "more junk");
}

TEST_F(PreferenceStoreTest, ATemporaryFileLeftByACrashIsIgnored) {
  SampleFile();
  WriteAll(platform::AtomicFile::TemporaryPath(StoreFile()), "half a new fi");
  PreferenceStore store(dir_);
  EXPECT_FALSE(store.MovedAsidePath());
  EXPECT_EQ(store.GetInt("Coin", 0), 340);
  EXPECT_FALSE(fs::exists(platform::AtomicFile::TemporaryPath(StoreFile())));
}

TEST_F(PreferenceStoreTest, AFailedSaveIsReportedAndRetriedWithoutLosingTheOldFile) {
  fs::path profile = dir_ / "profile";
  PreferenceStore store(profile);
  store.SetInt("Coin", 10);
  ASSERT_TRUE(store.Save());
  const std::string saved = ReadAll(profile / std::string(PreferenceStore::kFileName));

  // The profile folder vanishes and a plain file takes its name: nothing can be written there.
  fs::rename(profile, dir_ / "moved");
  WriteAll(profile, "in the way");
  store.SetInt("Coin", 20);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_NE(err.find("saving settings failed"), std::string::npos);
  EXPECT_EQ(err.find("saving settings failed"), err.rfind("saving settings failed")) << "reported once";

  fs::remove(profile);
  fs::rename(dir_ / "moved", profile);
  EXPECT_EQ(ReadAll(profile / std::string(PreferenceStore::kFileName)), saved);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(profile).GetInt("Coin", 0), 20);
}

}  // namespace

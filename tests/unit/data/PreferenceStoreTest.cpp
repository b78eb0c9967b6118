/*
 * Runs the preference store against real files in a temporary directory. The usual pattern is to
 * change one store, save it, then construct a second on the same directory, which sees just what
 * is on disk, as a restart would. Other tests plant damaged or unsuitable files at the store's
 * path and expect an empty store, the bad file kept under another name and a message on stderr.
 * Failed saves must leave both the old file and the pending changes intact. AtomicFile::Read is
 * also called directly to check its header test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceCodec.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;

// Gives each test its own directory, so a file left by one test is not loaded by the next, plus
// helpers to plant and inspect raw bytes.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = mowrace::test::MakeTempDir("mowrace-store"); }
  void TearDown() override {
    // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The path the store itself uses inside its directory; tests plant files here and read back what
  // Save wrote.
  fs::path StoreFile() const { return dir_ / std::string(PreferenceStore::kFileName); }

  // Binary mode keeps zero bytes and line breaks as they are. A file that cannot be opened yields
  // an empty string, not an error.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  // Replaces any previous content. The stream closes on return, so the bytes are in place before
  // the caller opens a store.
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
    // Must come before ReadAll, since values stay in memory until saved. It is EXPECT and not
    // ASSERT because a fatal assertion cannot be used in a function that returns a value.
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
  // Chosen to upset a format built on lines or plain text: breaks inside keys and values, bytes
  // that are not UTF-8, and a value that imitates a record. The zero byte needs the explicit
  // length 3, or the string would end after "a".
  const std::pair<std::string, std::string> texts[] = {
      {"empty", ""},
      {"line breaks", "first\nsecond\n"},
      {"zero byte", std::string("a\0b", 3)},
      {"not utf-8", "\xff\xfe\x80"},
      {"名前", "芝刈りレーサー"},
      {"key with spaces\nand a break", "i 3 4\nlooks like a record"}};
  {
    // This store is gone before the next one opens, so the values read below can come only from
    // the file.
    PreferenceStore store(dir_);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : texts) store.SetString(key, value);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(dir_);
  EXPECT_FALSE(reopened.MovedAsidePath());
  // 4 integers, 6 floats and 6 texts make 16 entries; a key split or merged by its odd characters
  // would change the count.
  EXPECT_EQ(reopened.Count(), std::size(ints) + std::size(floats) + std::size(texts));
  // The defaults passed in these loops (7, 7.0f and "default") differ from all the stored values,
  // so a lost key cannot pass by accident.
  for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
  for (const auto& [key, value] : floats) {
    // Bits are compared because -0.0f == 0.0f is true, and a lost minus sign would slip through an
    // ordinary comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat(key, 7.0f)), std::bit_cast<std::uint32_t>(value))
        << key;
  }
  for (const auto& [key, value] : texts) EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
}

TEST_F(PreferenceStoreTest, AValueIsReadOnlyWithTheTypeItWasWrittenWith) {
  PreferenceStore store(dir_);
  store.SetInt("Coin", 5);
  store.SetString("UserName", "Ann");
  // Asking with another type acts as if the key were absent: the caller's default comes back and 5
  // is not converted to 5.0f. HasKey still finds the key, because it does not look at the type.
  EXPECT_EQ(store.GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coin", "none"), "none");
  EXPECT_EQ(store.GetInt("UserName", -3), -3);
  EXPECT_TRUE(store.HasKey("Coin"));
  // A key holds one value of one type, so writing the float replaces the integer and GetInt falls
  // back to its default.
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
    // Opened while the first store still has unsaved edits. It sees the last save: "pending" is
    // missing and "dropped" still has 2, because a deletion also waits for Save.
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
  // Called for its side effect, a saved file with four entries; the returned bytes are not needed.
  SampleFile();
  PreferenceStore store(dir_);
  ASSERT_EQ(store.Count(), 4u);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Coin"));
  // A temporary store reads the disk again: DeleteAll has so far changed only the memory of the
  // first store.
  EXPECT_EQ(PreferenceStore(dir_).Count(), 4u);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir_).Count(), 0u);
}

// Every cut of a good file, and every single damaged byte, is caught: the store must never start from
// half a file as if it were the player's state.
TEST_F(PreferenceStoreTest, EveryTruncationAndEveryFlippedByteIsDetected) {
  const std::string good = SampleFile();
  // Makes sure the sample is long enough for the two loops below to mean something.
  ASSERT_GT(good.size(), 40u);
  int caseNumber = 0;
  // Each case gets a numbered directory, so files moved aside by different cases cannot mix.
  // ASSERT_TRUE leaves just this lambda, which protects the dereferences after it while the loops
  // go on.
  auto expectRejected = [&](const std::string& bytes, const std::string& what) {
    fs::path dir = dir_ / ("case" + std::to_string(caseNumber++));
    fs::create_directories(dir);
    WriteAll(dir / std::string(PreferenceStore::kFileName), bytes);
    testing::internal::CaptureStderr();
    PreferenceStore store(dir);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.Count(), 0u) << what;
    ASSERT_TRUE(store.MovedAsidePath()) << what;
    // The rejected file must survive byte for byte, and the message must name the place where it
    // was put.
    EXPECT_EQ(ReadAll(*store.MovedAsidePath()), bytes) << what;
    EXPECT_NE(err.find(store.MovedAsidePath()->string()), std::string::npos) << what;
  };
  // Starts at 0, so an existing but empty file counts as damage and not as a new player. The full
  // length is left out because that is the good file.
  for (std::size_t length = 0; length < good.size(); ++length) {
    expectRejected(good.substr(0, length), "cut at " + std::to_string(length));
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string damaged = good;
    // Flipping the lowest bit changes any byte, often into something plausible: '4' (0x34) becomes
    // '5' (0x35). Such a change must be caught as well.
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
  // The caller's default comes back because the rejected file contributed no values.
  EXPECT_EQ(store.GetInt("Coin", 100), 100);

  store.SetInt("Coin", 120);
  // The new file goes to the regular name, so the junk kept aside must stay unchanged.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadAll(*store.MovedAsidePath()), junk);
  EXPECT_EQ(PreferenceStore(dir_).GetInt("Coin", 0), 120);

  // A second bad file on the same day does not overwrite the first one kept aside.
  WriteAll(StoreFile(), "more junk");
  testing::internal::CaptureStderr();
  PreferenceStore again(dir_);
  // Ends the capture and drops the expected warning, keeping it out of the test output.
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(again.MovedAsidePath());
  EXPECT_NE(*again.MovedAsidePath(), *store.MovedAsidePath());
  EXPECT_EQ(ReadAll(*store.MovedAsidePath()), junk);
  EXPECT_EQ(ReadAll(*again.MovedAsidePath()), "more junk");
}

TEST_F(PreferenceStoreTest, ATemporaryFileLeftByACrashIsIgnored) {
  SampleFile();
  // Imitates a save that was interrupted while the temporary file was being written, next to a
  // complete store.
  WriteAll(platform::AtomicFile::TemporaryPath(StoreFile()), "half a new fi");
  PreferenceStore store(dir_);
  EXPECT_FALSE(store.MovedAsidePath());
  EXPECT_EQ(store.GetInt("Coin", 0), 340);
  // Opening the store also clears the leftover away.
  EXPECT_FALSE(fs::exists(platform::AtomicFile::TemporaryPath(StoreFile())));
}

TEST_F(PreferenceStoreTest, AFailedSaveIsReportedAndRetriedWithoutLosingTheOldFile) {
  fs::path profile = dir_ / "profile";
  // The folder does not exist yet; it has to be there by the time the first save succeeds.
  PreferenceStore store(profile);
  store.SetInt("Coin", 10);
  ASSERT_TRUE(store.Save());
  const std::string saved = ReadAll(profile / std::string(PreferenceStore::kFileName));

  // The profile folder vanishes and a plain file takes its name: nothing can be written there.
  fs::rename(profile, dir_ / "moved");
  // A plain file where a folder is needed blocks writing even for root, which permission bits
  // would not.
  WriteAll(profile, "in the way");
  store.SetInt("Coin", 20);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  // The second attempt fails the same way but must not repeat the message.
  EXPECT_FALSE(store.Save());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_NE(err.find("saving settings failed"), std::string::npos);
  // First and last occurrence at the same position means exactly one; the line above has already
  // ruled out none at all.
  EXPECT_EQ(err.find("saving settings failed"), err.rfind("saving settings failed")) << "reported once";

  fs::remove(profile);
  fs::rename(dir_ / "moved", profile);
  EXPECT_EQ(ReadAll(profile / std::string(PreferenceStore::kFileName)), saved);
  // The failed saves kept the change pending, so once the folder is back the same store can write
  // it. Reading 20 instead of 10 confirms that.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(profile).GetInt("Coin", 0), 20);
}

// Peak resident memory of this process so far, in bytes.
long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall, so the
  // difference of two readings shows how far the peak rose in between.
  return usage.ru_maxrss * 1024L;
}

TEST_F(PreferenceStoreTest, OnlyARegularFileOfBoundedSizeIsRead) {
  // Each case puts something in the store's place that must not be read: the store starts with
  // defaults at once, keeps the thing aside under a new name, and saves a fresh file afterwards.
  const std::string header(platform::PreferenceCodec::kHeader);
  struct Case {
    const char* what;
    // Receives the path where the store file belongs. std::function lets the lambda that captures
    // header share an array with those that capture nothing.
    std::function<void(const fs::path&)> make;
  };
  // The first two would hang a naive reader: opening a FIFO for reading blocks until a writer
  // appears, and /dev/zero has no end.
  const Case cases[] = {
      {"a FIFO nobody writes to", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a file one byte over the limit",
       [&](const fs::path& p) {
         // With the right header in front, the size limit is put to the test without a wrong
         // header to trip over first.
         WriteAll(p, header);
         fs::resize_file(p, PreferenceStore::kMaxFileBytes + 1);
       }},
      {"a 600 MB file", [](const fs::path& p) {
         WriteAll(p, "x");
         // 600 shifted left by 20 is 629,145,600 bytes. Growing the file this way fills it with
         // zeros without the test having to write them.
         fs::resize_file(p, 600u << 20);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = dir_ / c.what;
    // The label doubles as a folder name, and "a link to /dev/zero" contains slashes, so nested
    // directories have to be created.
    fs::create_directories(dir);
    const fs::path file = dir / std::string(PreferenceStore::kFileName);
    c.make(file);
    testing::internal::CaptureStderr();
    PreferenceStore store(dir);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.Count(), 0u);
    ASSERT_TRUE(store.MovedAsidePath()) << err;
    EXPECT_NE(err.find("default settings"), std::string::npos) << err;
    store.SetInt("Coin", 5);
    ASSERT_TRUE(store.Save());
    // symlink_status does not follow links, so this fails if the save wrote through the link or
    // left it in place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(PreferenceStore(dir).GetInt("Coin", 0), 5);
  }
}

TEST_F(PreferenceStoreTest, TheHeaderIsCheckedBeforeTheRestIsRead) {
  // Well inside any size limit, but with the wrong first bytes: nothing past them is read.
  const fs::path file = dir_ / "big";
  WriteAll(file, "NOT-A-PREFS-FILE");
  fs::resize_file(file, 600u << 20);
  // Only the header requirement is set here, so a refusal cannot be blamed on a size limit chosen
  // by the test.
  platform::AtomicFile::ReadLimits limits;
  limits.requiredHeader = platform::PreferenceCodec::kHeader;
  const long before = PeakResidentBytes();
  std::string error;
  EXPECT_FALSE(platform::AtomicFile::Read(file, error, limits));
  EXPECT_NE(error.find("header"), std::string::npos) << error;
  // Allows 64 MiB of growth, far less than the 600 MiB that loading the whole file would take.
  EXPECT_LT(PeakResidentBytes() - before, 64L << 20);

  // The same file with the right header is read whole when no size limit is set, so the check above
  // is the header's doing.
  WriteAll(file, std::string(platform::PreferenceCodec::kHeader) + "rest");
  auto bytes = platform::AtomicFile::Read(file, error, limits);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(*bytes, std::string(platform::PreferenceCodec::kHeader) + "rest");
}

TEST_F(PreferenceStoreTest, ASaveThatWouldExceedTheSizeLimitFailsAndKeepsTheOldFile) {
  const std::string saved = SampleFile();
  PreferenceStore store(dir_);
  // The value alone is as long as the whole file may be, so together with the header and the other
  // entries it must exceed the limit.
  store.SetString("Huge", std::string(PreferenceStore::kMaxFileBytes, 'a'));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("saving settings failed"), std::string::npos) << err;
  EXPECT_EQ(ReadAll(StoreFile()), saved);
  // The store stays usable after the refusal: removing the large value is enough for the next Save
  // to succeed, without reopening.
  store.DeleteKey("Huge");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir_).GetInt("Coin", 0), 340);
}

}  // namespace

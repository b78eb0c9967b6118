#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/prefs/PreferenceStore.h"
#include "tests/integration/data/PrefsCrashModel.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestSeed.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using mowrace::test::PrefsCrashModel;

// A running writer whose acknowledgements arrive on a pipe.
class Writer {
 public:
  Writer(const fs::path& binary, const fs::path& dir, int first) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string firstText = std::to_string(first);
    std::string binaryText = binary.string();
    std::string dirText = dir.string();
    char* argv[] = {binaryText.data(), dirText.data(), firstText.data(), const_cast<char*>("1000000"),
                    nullptr};
    int rc = posix_spawn(&pid_, binaryText.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + binaryText);
    fd_ = fds[0];
  }
  ~Writer() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Blocks until `count` more acknowledgements have arrived, or the writer is gone.
  void WaitForAcks(int count) {
    while (acks_ < count && Read()) {
    }
  }

  // SIGKILL, then whatever acknowledgements made it into the pipe before the end.
  int KillAndCollect() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    while (Read()) {
    }
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    return last_;
  }

  int last() const { return last_; }

 private:
  bool Read() {
    char buffer[4096];
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        last_ = std::stoi(pending_);
        pending_.clear();
        ++acks_;
      } else {
        pending_ += buffer[i];
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int acks_ = 0;
  int last_ = -1;
  std::string pending_;
};

fs::path ScratchDirectory() {
  const fs::path shm = "/dev/shm";
  if (fs::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0) {
    fs::path dir = shm / ("mowrace-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
  }
  return mowrace::test::MakeTempDir("mowrace-crash");
}

bool Matches(const platform::PreferenceStore& store, const platform::PreferenceMap& expected) {
  if (store.Count() != expected.size()) return false;
  for (const auto& [key, value] : expected) {
    if (const auto* n = std::get_if<std::int32_t>(&value); n && store.GetInt(key, *n + 1) != *n) return false;
    if (const auto* f = std::get_if<float>(&value); f && store.GetFloat(key, *f + 1) != *f) return false;
    if (const auto* s = std::get_if<std::string>(&value); s && store.GetString(key, "") != *s) return false;
  }
  return true;
}

// The writer is killed over and over at random moments, mid-write included. After each kill the store
// must open cleanly and hold exactly the state of some prefix of the writes that contains every write
// the writer had acknowledged: nothing acknowledged is lost, nothing is torn.
TEST(PreferenceCrashTest, AKilledWriterNeverLosesAFlushedValueNorBreaksTheStore) {
  // The writer is built next to this test.
  const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "prefs_crash_writer";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  const fs::path dir = ScratchDirectory();
  struct RemoveAtEnd {
    fs::path dir;
    ~RemoveAtEnd() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } removeAtEnd{dir};
  const unsigned seed = mowrace::test::TestSeed();
  SCOPED_TRACE("MOWRACE_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> acksBeforeKill(0, 120);
  std::uniform_int_distribution<int> extraMicroseconds(0, 3000);

  // A kill ends the process, not the machine, so what is tested is the file the writer leaves behind;
  // a memory-backed folder keeps thousands of synced writes quick. The clock only stops new rounds
  // from starting on a badly overloaded machine.
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int done = 0;  // writes known to be in the store
  int rounds = 0;
  while (done < 3000 && rounds < 80 && std::chrono::steady_clock::now() < budgetEnd) {
    ++rounds;
    Writer writer(binary, dir, done);
    writer.WaitForAcks(acksBeforeKill(random));
    std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(random)));
    const int lastAck = writer.KillAndCollect();
    const int acknowledged = lastAck >= 0 ? lastAck + 1 : done;

    platform::PreferenceStore store(dir);
    ASSERT_FALSE(store.MovedAsidePath()) << "round " << rounds << ": the store did not load";
    // The write after the last acknowledgement may have been saved just before the kill.
    if (Matches(store, PrefsCrashModel::After(acknowledged))) {
      done = acknowledged;
    } else {
      ASSERT_TRUE(Matches(store, PrefsCrashModel::After(acknowledged + 1)))
          << "round " << rounds << ": the store holds neither " << acknowledged << " nor " << acknowledged + 1
          << " writes";
      done = acknowledged + 1;
    }
  }
  RecordProperty("writes", done);
  RecordProperty("kills", rounds);
  EXPECT_GE(rounds, 10);
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos) << entry.path();
  }
}

}  // namespace

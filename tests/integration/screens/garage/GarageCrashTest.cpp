#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/integration/screens/garage/GarageCrashProgram.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestSeed.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::GamePlayerPrefs;
using mowrace::test::GarageCrashProgram;

// The buyer's last acknowledged step after a SIGKILL at a random moment (-1: none). With no moment
// given, the buyer is killed once it has acknowledged every step, and `took` says how long they took.
int RunAndKill(const fs::path& binary, const fs::path& dir, std::optional<std::chrono::microseconds> after,
               std::chrono::microseconds* took = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string binaryText = binary.string(), dirText = dir.string();
  char* argv[] = {binaryText.data(), dirText.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binaryText.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) throw std::runtime_error("cannot start " + binaryText);
  int last = -2;
  std::string pending;
  char buffer[256];
  const auto read = [&] {
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        last = std::stoi(pending);
        pending.clear();
      } else {
        pending += buffer[i];
      }
    }
    return got > 0;
  };
  // The clock starts when the buyer is ready, so the kills land among its writes, not in its start-up.
  while (last == -2 && read()) {
  }
  const auto ready = std::chrono::steady_clock::now();
  if (after) {
    std::this_thread::sleep_for(*after);
  } else {
    while (last < GarageCrashProgram::kSteps - 1 && read()) {
    }
    if (took)
      *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - ready);
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  while (read()) {
  }
  ::close(fds[0]);
  return last;
}

// How many of the program's steps the store holds, checking that it holds them whole: the owned
// attachments, the levels and the messages each match some prefix of the program, in order, and the
// balance is exactly what those steps cost. -1 when the store is torn.
int StepsInStore() {
  const std::vector<int> owned = GamePlayerPrefs::GetIntList(GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY);
  const int bought = static_cast<int>(owned.size());
  for (int i = 0; i < bought; ++i)
    if (owned[static_cast<std::size_t>(i)] != i + 1) return -1;
  const game::GarageLedger::Levels levels = game::GarageLedger::StoredLevels();
  int tuned = -1;
  for (int t = 0; t <= GarageCrashProgram::kTuningSteps; ++t)
    if (levels == GarageCrashProgram::LevelsAfter(t)) tuned = t;
  if (tuned < 0 || (tuned > 0 && bought < GarageCrashProgram::kAttachments)) return -1;
  const bool before = GamePlayerPrefs::GetString(GamePlayerPrefs::BEFORE_START_MESSAGE_KEY, "") == "before";
  const bool start = GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, "") == "start";
  const bool goal = GamePlayerPrefs::GetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, "") == "goal";
  if (before != start || start != goal || (goal && tuned < GarageCrashProgram::kTuningSteps)) return -1;
  const int done = bought + tuned + (goal ? 1 : 0);
  if (GamePlayerPrefs::GetCoin() != GarageCrashProgram::CoinsAfter(done)) return -1;
  return done;
}

// Purchases, tuning steps and a message save, each killed at random moments: the store always holds a
// whole number of steps, every acknowledged one among them, and exactly their price taken.
TEST(GarageCrashTest, AKilledPurchaseOrTuningStepLosesNoCoinsAndGrantsNothingTwice) {
  const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "garage_crash_buyer";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  const fs::path dir = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                           ? fs::path("/dev/shm") / ("mowrace-garage-crash-" + std::to_string(::getpid()))
                           : mowrace::test::MakeTempDir("garage-crash");
  const unsigned seed = mowrace::test::TestSeed();
  SCOPED_TRACE("MOWRACE_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<int> seen(GarageCrashProgram::kSteps + 1, 0);
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::uniform_int_distribution<long> killAfterMicroseconds(0, 1);
  int rounds = 0;
  for (; rounds < 200 && std::chrono::steady_clock::now() < budgetEnd; ++rounds) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    {
      platform::PreferenceStore store(dir);
      store.SetInt(GamePlayerPrefs::KEY_COIN, GarageCrashProgram::kStartCoins);
      const game::GarageLedger::Levels start = GarageCrashProgram::LevelsAfter(0);
      store.SetInt(GamePlayerPrefs::SPEED_KEY, start.speed);
      store.SetInt(GamePlayerPrefs::STEERING_KEY, start.steering);
      store.SetInt(GamePlayerPrefs::ACCEL_KEY, start.accel);
      store.SetInt(GamePlayerPrefs::TUNING_PARAMETER_KEY, start.freePoints);
      ASSERT_TRUE(store.Save());
    }
    std::optional<std::chrono::microseconds> after;
    std::chrono::microseconds took{0};
    // The first round runs the whole program to time it; the kills after it fall anywhere within that time.
    if (rounds > 0) after = std::chrono::microseconds(killAfterMicroseconds(random));
    const int acked = RunAndKill(binary, dir, after, &took);
    if (rounds == 0) {
      EXPECT_EQ(acked, GarageCrashProgram::kSteps - 1);
      killAfterMicroseconds = std::uniform_int_distribution<long>(0, took.count());
    }
    platform::PlayerPrefs::Open(dir);
    ASSERT_FALSE(platform::PlayerPrefs::Store().MovedAsidePath().has_value()) << "round " << rounds;
    const int done = StepsInStore();
    platform::PlayerPrefs::Close();
    ASSERT_GE(done, 0) << "torn store in round " << rounds;
    EXPECT_GE(done, acked + 1) << "an acknowledged step was lost in round " << rounds;
    EXPECT_LE(done, acked + 2) << "round " << rounds;
    ++seen[static_cast<std::size_t>(done)];
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  int killedMidway = 0;
  for (int s = 1; s < GarageCrashProgram::kSteps; ++s) killedMidway += seen[static_cast<std::size_t>(s)];
  EXPECT_GT(killedMidway, rounds / 4) << "the kills should land between the steps, not only before or after";
}

}  // namespace

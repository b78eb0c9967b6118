#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/data/Constants.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestSeed.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The player of ResultKillPlayer.cpp as a child process whose lines arrive on a pipe.
class Player {
 public:
  Player(const fs::path& binary, const std::string& mode, const fs::path& profile) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string b = binary.string(), m = mode, p = profile.string();
    char* argv[] = {b.data(), m.data(), p.data(), nullptr};
    const int rc = posix_spawn(&pid_, b.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + b);
    fd_ = fds[0];
  }
  ~Player() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(fd_);
  }

  // The next whole line; empty once the child is gone.
  std::string Line() {
    for (;;) {
      if (const size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      char buffer[256];
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return {};
      pending_.append(buffer, static_cast<size_t>(got));
    }
  }

  // SIGKILL, then every line that made it into the pipe before the end.
  std::vector<std::string> KillAndCollect() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    std::vector<std::string> lines;
    for (std::string line = Line(); !line.empty(); line = Line()) lines.push_back(line);
    return lines;
  }

  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
};

// The result of a Gold course is killed at random moments, from the race's save to the end of the
// video bonus. Started again, the game must hold exactly what was earned before the kill: the race's 20
// once it had saved, 20 more once the video had been watched; never less, never twice, nothing owed.
TEST(ResultKillTest, AKilledResultNeitherLosesNorDoublesTheReward) {
  const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "result_kill_player";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  // Coins earned once each line has been seen; the line comes after its write, so a kill between the
  // two may hold the next amount too.
  const std::map<std::string, int> earned = {{"", 0},          {"raced", 20}, {"paid", 20},
                                             {"rewarded", 40}, {"bonus", 40}, {"done", 40}};
  const std::map<std::string, int> nextEarned = {{"", 20},         {"raced", 20}, {"paid", 40},
                                                 {"rewarded", 40}, {"bonus", 40}, {"done", 40}};
  const std::vector<std::string> steps = {"raced", "paid", "rewarded", "bonus", "done"};
  const unsigned seed = mowrace::test::TestSeed();
  SCOPED_TRACE("MOWRACE_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> extraMicroseconds(0, 20000);
  std::map<std::string, int> killedAfter;
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (int round = 0; round < 24 && std::chrono::steady_clock::now() < budgetEnd; ++round) {
    // Every step in turn is where the kill is aimed, with some random time after it.
    const std::string& aim = steps[static_cast<size_t>(round) % steps.size()];
    SCOPED_TRACE("round " + std::to_string(round) + ", after " + aim);
    const fs::path profile = mowrace::test::MakeTempDir("result-kill");
    std::vector<std::string> seen;
    {
      Player player(binary, "play", profile);
      for (std::string line = player.Line(); !line.empty(); line = player.Line()) {
        seen.push_back(line);
        if (line == aim) break;
      }
      ASSERT_FALSE(seen.empty()) << "the player ended before its first step";
      std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(random)));
      for (const std::string& late : player.KillAndCollect()) seen.push_back(late);
    }
    const std::string last = seen.back();
    ++killedAfter[last];
    Player boot(binary, "boot", profile);
    const std::string report = boot.Line();
    EXPECT_EQ(boot.Wait(), 0);
    int coins = -1, owed = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "coins %d owed %d", &coins, &owed), 2) << report;
    EXPECT_EQ(owed, 0) << "whatever was owed is paid at start";
    // A new player starts with a balance of its own.
    const int base = game::Constants::INIT_COIN;
    EXPECT_TRUE(coins == base + earned.at(last) || coins == base + nextEarned.at(last))
        << "coins " << coins << " after the line '" << last << "'";
    std::error_code ec;
    fs::remove_all(profile, ec);
  }
  // The kills landed across the steps, not all in one place.
  EXPECT_GE(killedAfter.size(), 3u);
}

}  // namespace

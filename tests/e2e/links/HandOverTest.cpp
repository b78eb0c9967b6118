// Two real copies of the game: the first keeps running, a later one hands over its link and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend/SqliteStorage.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TutorialProgress.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/e2e/app/AppProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::AppProcess;
namespace fs = std::filesystem;

constexpr auto kTimeout = std::chrono::seconds(90);

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = mowrace::test::CurrentEnvironment();
    for (const char* name : {"MOWRACE_CONFIG", "MOWRACE_SERVER_URL", "MOWRACE_API_KEY"}) env_.erase(name);
    env_["MOWRACE_ASSETS"] = mowrace::test::AssetDir().string();
    env_["XDG_CONFIG_HOME"] = (dir_ / "config").string();
    env_["MOWRACE_PROFILE_DIR"] = (dir_ / "profile").string();
    env_["MOWRACE_EMBEDDED_PORT"] = std::to_string(mowrace::test::FreeLoopbackPort());
    // A runtime folder of the test's own, so a game the developer has open is never involved.
    fs::create_directories(dir_ / "runtime");
    fs::permissions(dir_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    env_["XDG_RUNTIME_DIR"] = (dir_ / "runtime").string();
    fs::create_directories(dir_ / "logs");
  }
  void TearDown() override {
    if (first_) {
      first_->Kill(SIGTERM);
      first_->Wait(kTimeout);
    }
  }

  std::unique_ptr<AppProcess> Run(const fs::path& program, std::vector<std::string> args) {
    return std::make_unique<AppProcess>(program, std::move(args), env_, "/", dir_ / "logs");
  }
  std::unique_ptr<AppProcess> Game(std::vector<std::string> args) { return Run(game_, std::move(args)); }

  // The copy that keeps running and takes the links.
  void StartFirst() { StartFirst(game_); }
  void StartFirst(const fs::path& program) {
    first_ = Run(program, {"--headless", "--single-instance", "--frames", "100000000"});
    ASSERT_TRUE(first_->WaitForLine("links opened from now on come to this copy", kTimeout))
        << first_->Stderr();
  }

  fs::path dir_ = mowrace::test::MakeTempDir("links-handover");
  fs::path game_ = fs::absolute(mowrace::test::BuiltBinary("apps/mowrace/mowrace"));
  AppProcess::Environment env_;
  std::unique_ptr<AppProcess> first_;
};

TEST_F(HandOverTest, ALaterCopyHandsItsLinkToTheRunningGameAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartFirst());

  auto second = Game({"--headless", "--single-instance", "mowrace://challenge?user_id=12&track_id=3"});
  ASSERT_EQ(second->Wait(kTimeout), 0) << second->Stderr();
  EXPECT_NE(second->Stderr().find("the link was handed to the game already running"), std::string::npos)
      << second->Stderr();
  // It never got as far as a game of its own.
  EXPECT_EQ(second->Stderr().find("game server"), std::string::npos) << second->Stderr();
  EXPECT_TRUE(first_->WaitForLine("link received: user_id=12&track_id=3", kTimeout)) << first_->Stderr();

  // An event link the same way, then a copy with no link: the running game is asked to the front.
  auto event = Game({"--headless", "--single-instance", "mowrace://event?event_id=2"});
  ASSERT_EQ(event->Wait(kTimeout), 0) << event->Stderr();
  EXPECT_TRUE(first_->WaitForLine("link received: event_id=2", kTimeout)) << first_->Stderr();
  auto plain = Game({"--headless", "--single-instance"});
  ASSERT_EQ(plain->Wait(kTimeout), 0) << plain->Stderr();
  EXPECT_TRUE(first_->WaitForLine("asked this one to come to the front", kTimeout)) << first_->Stderr();

  // A link the game cannot use reaches it as nothing more than the request to come to the front.
  auto junk = Game({"--headless", "--single-instance", "mowrace://challenge?track_id=3&user_id=12"});
  ASSERT_EQ(junk->Wait(kTimeout), 0) << junk->Stderr();
  EXPECT_NE(junk->Stderr().find("neither a challenge nor an event"), std::string::npos) << junk->Stderr();
  EXPECT_EQ(first_->Stderr().find("track_id=3&user_id=12"), std::string::npos) << first_->Stderr();
}

TEST_F(HandOverTest, TheFirstCopyDeliversItsOwnLinkAndOtherPlayersRunApart) {
  first_ = Game({"--headless", "--single-instance", "--frames", "100000000",
                 "mowrace://challenge?user_id=5&track_id=1"});
  ASSERT_TRUE(first_->WaitForLine("link received: user_id=5&track_id=1", kTimeout)) << first_->Stderr();

  // Another profile is another player with a first copy of its own.
  auto other = Game({"--headless", "--single-instance", "--profile", "two", "--frames", "30"});
  ASSERT_EQ(other->Wait(kTimeout), 0) << other->Stderr();
  EXPECT_NE(other->Stderr().find("links opened from now on come to this copy"), std::string::npos)
      << other->Stderr();
  // A scripted run of the same player is a copy of its own and runs to its end.
  auto scripted = Game({"--headless", "--frames", "30", "mowrace://event?event_id=3"});
  ASSERT_EQ(scripted->Wait(kTimeout), 0) << scripted->Stderr();
  EXPECT_NE(scripted->Stderr().find("link received: event_id=3"), std::string::npos) << scripted->Stderr();
  EXPECT_EQ(first_->Stderr().find("event_id=3"), std::string::npos) << first_->Stderr();
}

// The link the game is opened with arrives before the game has set up its event queue; it is still
// asked about once a returning player is in the garage.
TEST_F(HandOverTest, TheLinkAGameIsOpenedWithIsAskedAboutOnceTheGameIsUp) {
  const fs::path profile = dir_ / "profile";
  fs::create_directories(profile);
  std::int64_t rival = 0;
  {
    // The embedded server's own file, with one run on the first course.
    backend::SqliteStorage storage(profile / "server.sqlite");
    storage.ImportRuns("0001", {{"Rival", 61000, 100, R"({"speed":1,"steering":1,"accel":1})"}});
    rival = storage.Ranking("0001", 0, 0).entries.at(0).userId;
  }
  // A returning player: registered and past the first start.
  platform::PlayerPrefs::Open(profile);
  game::GamePlayerPrefs::SetUserId(static_cast<int>(rival) + 100);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 0);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                                static_cast<int>(game::TutorialProgress::FirstIntro));
  ASSERT_TRUE(platform::PlayerPrefs::Save());
  platform::PlayerPrefs::Close();

  const std::string id = std::to_string(rival);
  first_ = Game({"--headless", "--frames", "100000000", "mowrace://challenge?user_id=" + id + "&track_id=1"});
  EXPECT_TRUE(first_->WaitForLine("asked about player " + id + "'s run on course 1", kTimeout))
      << first_->Stderr();
}

TEST_F(HandOverTest, AFirstCopyKilledLeavesNoClaimBehind) {
  ASSERT_NO_FATAL_FAILURE(StartFirst());
  first_->Kill(SIGKILL);
  first_->Wait(kTimeout);
  first_.reset();
  ASSERT_NO_FATAL_FAILURE(StartFirst());
  auto second = Game({"--headless", "--single-instance", "mowrace://challenge?user_id=1&track_id=2"});
  ASSERT_EQ(second->Wait(kTimeout), 0) << second->Stderr();
  EXPECT_TRUE(first_->WaitForLine("link received: user_id=1&track_id=2", kTimeout)) << first_->Stderr();
}

// A player's copy (a window, no scripted end) is the single instance without being asked; closing it
// gives the claim up.
TEST_F(HandOverTest, APlayersWindowedCopyTakesTheLinksOfLaterOnes) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("a display (Xvfb) for the game window");
  // What the GL driver keeps until exit is not ours to find (as in the other windowed tests).
  env_["ASAN_OPTIONS"] = "detect_leaks=0";
  first_ = Game({});
  ASSERT_TRUE(first_->WaitForLine("links opened from now on come to this copy", kTimeout))
      << first_->Stderr();
  auto second = Game({"mowrace://challenge?user_id=8&track_id=2"});
  ASSERT_EQ(second->Wait(kTimeout), 0) << second->Stderr();
  EXPECT_TRUE(first_->WaitForLine("link received: user_id=8&track_id=2", kTimeout)) << first_->Stderr();
  auto plain = Game({});
  ASSERT_EQ(plain->Wait(kTimeout), 0) << plain->Stderr();
  EXPECT_TRUE(first_->WaitForLine("asked this one to come to the front", kTimeout)) << first_->Stderr();

  // The window closes on the stop signal like on its close button, and takes its socket along.
  first_->Kill(SIGTERM);
  EXPECT_EQ(first_->Wait(kTimeout), 0) << first_->Stderr();
  first_.reset();
  bool socketLeft = false;
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "runtime"))
    socketLeft = socketLeft || entry.path().extension() == ".sock";
  EXPECT_FALSE(socketLeft);
}

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The installed desktop entry makes the game the opener of mowrace:// links: the desktop's own opener
// finds it by the scheme and starts the installed program with the link, which reaches the game.
TEST_F(HandOverTest, AnInstalledCopyOpensLinksGivenToTheDesktopsOpener) {
  if (!OnPath("xdg-open") || !OnPath("desktop-file-validate"))
    MOWRACE_SKIP_UNLESS_REQUIRED("xdg-open and desktop-file-validate (xdg-utils, desktop-file-utils)");
  const fs::path prefix = dir_ / "prefix";
  auto install = Run(CMAKE_COMMAND_PATH,
                     {"--install", mowrace::test::BuiltBinary("").string(), "--prefix", prefix.string()});
  ASSERT_EQ(install->Wait(kTimeout), 0) << install->Stderr();
  const fs::path entry = prefix / "share/applications/mowrace.desktop";
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nExec=" + (prefix / "bin/mowrace").string() + " %u\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nMimeType=x-scheme-handler/mowrace;\n"), std::string::npos) << text;
  auto validate = Run("/bin/sh", {"-c", "desktop-file-validate \"$0\"", entry.string()});
  EXPECT_EQ(validate->Wait(kTimeout), 0) << validate->Stdout() << validate->Stderr();

  // The opener looks only where this test points it, and it only opens links on a desktop: it asks
  // for DISPLAY to be set, nothing more (the copy it starts hands over before any window opens).
  env_["XDG_DATA_HOME"] = (prefix / "share").string();
  env_["XDG_DATA_DIRS"] = (dir_ / "no-system-data").string();
  env_["XDG_CONFIG_DIRS"] = (dir_ / "no-system-config").string();
  env_.erase("MOWRACE_ASSETS");
  if (!env_.count("DISPLAY")) env_["DISPLAY"] = ":0";
  ASSERT_NO_FATAL_FAILURE(StartFirst(prefix / "bin/mowrace"));
  auto open = Run("/bin/sh", {"-c", "xdg-open \"$0\"", "mowrace://challenge?user_id=21&track_id=4"});
  ASSERT_EQ(open->Wait(kTimeout), 0) << open->Stdout() << open->Stderr();
  EXPECT_NE(open->Stderr().find("the link was handed to the game already running"), std::string::npos)
      << open->Stderr();
  EXPECT_TRUE(first_->WaitForLine("link received: user_id=21&track_id=4", kTimeout)) << first_->Stderr();
}

}  // namespace

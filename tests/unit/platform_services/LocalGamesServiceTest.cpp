/*
 * Exercises the achievement service that keeps its state on disk, using a real temporary
 * directory. A test builds a service on the fixture's directory, signs in through the SignIn
 * helper, reports progress and reads the result back, often from a second service opened on the
 * same directory. Signing in comes before reporting, because a report from a signed-out player is
 * answered with false. Callback results land in an optional, so an answer of false can be told
 * apart from no answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/games/LocalGamesService.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::LocalGamesService;

class LocalGamesServiceTest : public ::testing::Test {
 protected:
  // The last path component doubles as the player id, which is why playerId() is expected to be
  // "alice".
  std::filesystem::path dir = mowrace::test::MakeTempDir("games") / "alice";
  ~LocalGamesServiceTest() override {
    std::error_code ec;
    // Removes the parent because dir is a child of the temporary directory. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir.parent_path(), ec);
  }
  // Returns what the callback received before SignIn returned; an empty optional would mean that
  // it was not called in time.
  static std::optional<bool> SignIn(LocalGamesService& s, bool activate) {
    if (activate) s.Activate();
    std::optional<bool> answer;
    s.SignIn([&](bool ok) { answer = ok; });
    return answer;
  }
};

TEST_F(LocalGamesServiceTest, SignInNeedsTheServiceActivatedAndAllowed) {
  struct Case {
    bool activate, allowed, signedIn;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    LocalGamesService service(dir, c.allowed);
    EXPECT_EQ(SignIn(service, c.activate), std::optional<bool>(c.signedIn)) << c.activate << c.allowed;
    EXPECT_EQ(service.IsSignedIn(), c.signedIn);
  }
  EXPECT_EQ(LocalGamesService(dir, true).playerId(), "alice");
}

TEST_F(LocalGamesServiceTest, UnlocksAreKeptInTheProfileAndNeverGoDown) {
  {
    // This service goes out of scope before the next one opens the directory, so the values
    // checked below have to come from the stored profile.
    LocalGamesService service(dir, true);
    SignIn(service, true);
    std::optional<bool> answer;
    service.ReportProgress("mission_0011", 100, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(true));
    service.ReportProgress("mission_0012", 40, nullptr);
    // A lower report after 100 must not lower the stored value, so mission_0011 stays unlocked.
    service.ReportProgress("mission_0011", 10, nullptr);
    service.ReportProgress("mission_0013", 250, nullptr);  // clamped to 100
  }
  LocalGamesService again(dir, true);
  // Four reports leave three entries, since both reports for mission_0011 share one.
  ASSERT_EQ(again.achievements().size(), 3u);
  EXPECT_TRUE(again.Find("mission_0011")->unlocked());
  EXPECT_FALSE(again.Find("mission_0012")->unlocked());
  EXPECT_DOUBLE_EQ(again.Find("mission_0012")->percent, 40);
  EXPECT_DOUBLE_EQ(again.Find("mission_0013")->percent, 100);
  EXPECT_FALSE(again.Find("mission_0011")->time.empty());
  EXPECT_EQ(again.Find("mission_9999"), nullptr);
}

TEST_F(LocalGamesServiceTest, ReportsThatCannotCountAnswerFalseAndStoreNothing) {
  LocalGamesService signedOut(dir, false);
  SignIn(signedOut, true);
  std::optional<bool> answer;
  signedOut.ReportProgress("mission_0011", 100, [&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, std::optional<bool>(false));
  EXPECT_FALSE(std::filesystem::exists(signedOut.file()));

  LocalGamesService service(dir, true);
  SignIn(service, true);
  for (const char* id : {"", "has space", "quote\"d", "back\\slash", "ü"}) {
    // Cleared for each id, so that the false from the previous one cannot satisfy the check.
    answer.reset();
    service.ReportProgress(id, 100, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, std::optional<bool>(false)) << id;
  }
  EXPECT_FALSE(std::filesystem::exists(service.file()));
}

TEST_F(LocalGamesServiceTest, ScreenOpensOnlyWhenSignedIn) {
  LocalGamesService service(dir, true);
  int opened = 0;
  service.SetAchievementsScreen([&] { ++opened; });
  service.ShowAchievementsScreen();
  EXPECT_EQ(opened, 0);
  SignIn(service, true);
  // The refused request above is not queued: this call brings the count to 1, not 2.
  service.ShowAchievementsScreen();
  EXPECT_EQ(opened, 1);
}

TEST_F(LocalGamesServiceTest, AnUnreadableFileIsMovedAsideAndThePlayerStartsAfresh) {
  // The three texts fail in different ways: broken syntax, an id that is a number, and the same id
  // listed twice.
  for (const char* text : {"{not json", R"({"achievements": [{"id": 5, "percent": 100}]})",
                           R"({"achievements": [{"id": "a", "percent": 100}, {"id": "a", "percent": 1}]})"}) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / LocalGamesService::kFileName) << text;
    LocalGamesService service(dir, true);
    EXPECT_TRUE(service.achievements().empty()) << text;
    EXPECT_FALSE(std::filesystem::exists(service.file())) << text;
    std::filesystem::path aside = service.file();
    // Appends to the file name itself; operator/ would name a child of the file instead.
    aside += ".unreadable";
    EXPECT_TRUE(std::filesystem::exists(aside)) << text;
    SignIn(service, true);
    service.ReportProgress("mission_0011", 100, nullptr);
    EXPECT_TRUE(LocalGamesService(dir, true).Find("mission_0011") != nullptr);
    // Clears the new profile and the moved copy, so the next text cannot pass on leftovers.
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

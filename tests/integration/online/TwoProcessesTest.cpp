#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "tests/integration/room/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

std::string Field(const std::optional<std::string>& line, int index) {
  if (!line) return {};
  std::size_t from = 0;
  for (int i = 0; i < index; ++i) from = line->find(' ', from) + 1;
  return line->substr(from, line->find(' ', from) - from);
}

// Two copies of the game started with nothing configured meet through the room service the first one
// starts: the second reuses it, the host's course reaches both, and both start in the same frame of
// the shared clock, give or take one frame of their own unaligned frame loops.
TEST(TwoProcesses, TwoCopiesOfTheGameMeetThroughTheFirstsServiceAndStartTogether) {
  const auto base = MakeTempDir("online-two");
  setenv("MOWRACE_PROFILE_DIR", base.c_str(), 1);
  setenv("MOWRACE_CONFIG", (base / "none.json").c_str(), 1);
  unsetenv("MOWRACE_ROOM_ADDRESS");
  const std::string peer = BuiltBinary("tests/integration/online/online_test_peer").string();
  room::test::ChildProcess first({peer, "--profile", "a", "--user-id", "11"});
  const auto joinedFirst = first.WaitForLine("joined");
  ASSERT_TRUE(joinedFirst);
  EXPECT_EQ(Field(joinedFirst, 2), "1");  // alone in a room it made: the host
  room::test::ChildProcess second({peer, "--profile", "b", "--user-id", "22"});
  const auto joinedSecond = second.WaitForLine("joined");
  ASSERT_TRUE(joinedSecond);
  EXPECT_EQ(Field(joinedSecond, 2), "0");

  const auto stageA = first.WaitForLine("stage");
  const auto stageB = second.WaitForLine("stage");
  ASSERT_TRUE(stageA && stageB);
  EXPECT_EQ(*stageA, *stageB);
  const auto startA = first.WaitForLine("start");
  const auto startB = second.WaitForLine("start");
  ASSERT_TRUE(startA && startB);
  EXPECT_EQ(*startA, *startB);
  const auto goA = first.WaitForLine("go", 15.0);
  const auto goB = second.WaitForLine("go", 15.0);
  ASSERT_TRUE(goA && goB);
  const double apart = std::abs(std::stod(Field(goA, 1)) - std::stod(Field(goB, 1))) / 1e9;
  EXPECT_LE(apart, 1.0 / 60.0 + 0.002) << "started " << apart * 1000.0 << " ms apart";
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  unsetenv("MOWRACE_PROFILE_DIR");
  unsetenv("MOWRACE_CONFIG");
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

}  // namespace
}  // namespace mowrace::test

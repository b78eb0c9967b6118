#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "backend/ApiKey.h"
#include "tests/support/TestPaths.h"

namespace backend {
namespace {

TEST(BackendApiKeyTest, MatchesOnlyTheWholeKey) {
  const ApiKey key("k7qzm2wxv9pt4nb6rdj3c");
  EXPECT_TRUE(key.Matches("k7qzm2wxv9pt4nb6rdj3c"));
  for (const char* other : {"", "k7qzm2wxv9pt4nb6rdj3", "k7qzm2wxv9pt4nb6rdj3cc", "K7qzm2wxv9pt4nb6rdj3c",
                            "k7qzm2wxv9pt4nb6rdj3d", "x7qzm2wxv9pt4nb6rdj3c"}) {
    EXPECT_FALSE(key.Matches(other)) << other;
  }
  EXPECT_FALSE(key.Matches(std::string_view("k7qzm2wxv9pt4nb6rdj3c\0", 22)));
}

TEST(BackendApiKeyTest, BuiltInKeyHasTheGamesFormat) {
  EXPECT_EQ(ApiKey::kDefault.size(), 21u);
  for (char c : ApiKey::kDefault) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
}

// A file beats the environment, the environment beats the built-in key; unusable keys are refused.
TEST(BackendApiKeyTest, LoadsFromFileThenEnvironmentThenDefault) {
  const auto dir = mowrace::test::MakeTempDir("mowrace-apikey");
  const auto file = dir / "key";
  std::ofstream(file) << "fromthefile0123456789\n";
  const auto blank = dir / "blank";
  std::ofstream(blank) << "\n";
  const auto spaced = dir / "spaced";
  std::ofstream(spaced) << "two words\n";

  unsetenv("MOWRACE_API_KEY");
  EXPECT_TRUE(ApiKey::Load(std::nullopt).IsDefault());
  setenv("MOWRACE_API_KEY", "fromtheenvironment012", 1);
  EXPECT_EQ(ApiKey::Load(std::nullopt).Value(), "fromtheenvironment012");
  EXPECT_EQ(ApiKey::Load(file).Value(), "fromthefile0123456789");
  unsetenv("MOWRACE_API_KEY");

  EXPECT_THROW(ApiKey::Load(dir / "missing"), std::runtime_error);
  EXPECT_THROW(ApiKey::Load(blank), std::invalid_argument);
  EXPECT_THROW(ApiKey::Load(spaced), std::invalid_argument);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend

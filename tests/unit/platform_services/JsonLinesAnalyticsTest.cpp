#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::AnalyticsParameter;
using platform::JsonLinesAnalytics;

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    out.push_back(nlohmann::json::parse(line));  // throws on a torn line
  return out;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = mowrace::test::MakeTempDir("analytics");
  // Built from dir, so it must be declared after it. Nothing here creates the "profile" directory,
  // so the log has to do so on its first write.
  std::filesystem::path file = dir / "profile" / JsonLinesAnalytics::kFileName;
  ~JsonLinesAnalyticsTest() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which would end the program
    // in a destructor.
    std::filesystem::remove_all(dir, ec);
  }
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneLineWithItsTypedParameters) {
  JsonLinesAnalytics log(file, 1 << 20, true);
  log.SetClock([] { return std::string("2026-05-01T09:30:12.345Z"); });
  log.LogEvent("runTimeAttack", {{"courseId", 3LL}});
  log.LogEvent("changeMsg", {{"beforeStartMsg", std::string("Go \"fast\"\n")},
                             {"startMsg", std::string("走れ")},
                             {"goalMsg", std::string("bad \xff byte")}});
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].dump(),
            R"({"event":"runTimeAttack","parameters":{"courseId":3},"time":"2026-05-01T09:30:12.345Z"})");
  EXPECT_EQ(lines[1]["parameters"]["beforeStartMsg"], "Go \"fast\"\n");
  EXPECT_EQ(lines[1]["parameters"]["startMsg"], "走れ");
  EXPECT_EQ(lines[1]["parameters"]["goalMsg"], "bad \xEF\xBF\xBD byte")
      << "invalid UTF-8 is replaced, the event kept";
  EXPECT_EQ(log.droppedCount(), 0);
}

TEST_F(JsonLinesAnalyticsTest, SwitchedOffWritesNothing) {
  JsonLinesAnalytics log(file, 1 << 20, false);
  log.LogEvent("shareSns", {{"platform", std::string("Chooser")}});
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

TEST_F(JsonLinesAnalyticsTest, NamesOutsideTheServicesRulesAreRefused) {
  JsonLinesAnalytics log(file, 1 << 20, true);
  const std::string refused[] = {"", "9lives", "has space", "quote\"", std::string(41, 'a')};
  for (const std::string& name : refused) log.LogEvent(name, {});
  log.LogEvent("runVS", {{"bad name", 1LL}});
  // Five bad event names and one bad parameter name, which costs its whole event. A name may have
  // 40 characters, not 41.
  EXPECT_EQ(log.droppedCount(), 6);
  EXPECT_FALSE(std::filesystem::exists(file));
  log.LogEvent(std::string(40, 'a'), {});
  EXPECT_EQ(Lines(file).size(), 1u);
}

TEST_F(JsonLinesAnalyticsTest, TheLogNeverGrowsPastItsCapAndKeepsTheNewestEvents) {
  const std::uintmax_t cap = 2048;
  JsonLinesAnalytics log(file, cap, true);
  for (long long i = 0; i < 500; ++i) {
    log.LogEvent("runTimeAttack", {{"courseId", i}});
    ASSERT_LE(std::filesystem::file_size(file), cap);
    if (std::filesystem::exists(log.previousFile())) {
      ASSERT_LE(std::filesystem::file_size(log.previousFile()), cap);
    }
  }
  auto current = Lines(file);
  auto previous = Lines(log.previousFile());
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(previous.empty());
  EXPECT_EQ(current.back()["parameters"]["courseId"], 499);
  // The two files hold an unbroken run of the newest events.
  EXPECT_EQ(previous.back()["parameters"]["courseId"].get<long long>() + 1,
            current.front()["parameters"]["courseId"].get<long long>());
  // An event bigger than the whole cap is dropped instead of emptying the log for nothing.
  log.LogEvent("changeMsg", {{"goalMsg", std::string(cap, 'x')}});
  EXPECT_EQ(Lines(file).size(), current.size());
  EXPECT_EQ(log.droppedCount(), 1);
}

}  // namespace

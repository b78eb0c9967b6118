#include <gtest/gtest.h>

#include <string>

#include "sim/replay/InputRecord.h"

namespace {

TEST(InputRecord, EqualStepsJoinOneRunAndTheTextReadsBackTheSame) {
  sim::InputRecord record;
  record.simVersion = 1;
  record.course = "Track0004";
  record.mowerId = 1;
  record.tuning = {1, 3, 0};
  for (uint8_t bits : {0, 0, 0, 2, 2, 34, 0}) record.Add(sim::StepInput{bits});
  ASSERT_EQ(record.runs.size(), 4u);
  EXPECT_EQ(record.StepCount(), 7u);
  const std::string text = record.Write();
  EXPECT_EQ(
      text,
      R"({"sim":1,"course":"Track0004","mower":1,"tuning":[1,3,0],"steps":[[3,0],[2,2],[1,34],[1,0]]})");
  const auto back = sim::InputRecord::Read(text, 100, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->runs, record.runs);
  EXPECT_EQ(back->course, record.course);
  EXPECT_EQ(back->tuning.steering, 3);
}

TEST(InputRecord, TextThatIsNotARecordIsRefusedWithAReason) {
  const std::string head = R"({"sim":1,"course":"Track0001","mower":1,"tuning":[1,3,0],"steps":)";
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "not a JSON object"},
      {"[[1,0]]", "not a JSON object"},
      {R"({"course":"Track0001","mower":1,"tuning":[1,3,0],"steps":[]})", "simulation version"},
      {R"({"sim":1,"course":7,"mower":1,"tuning":[1,3,0],"steps":[]})", "no course"},
      {R"({"sim":1,"course":"Track0001","mower":1,"tuning":[1,3],"steps":[]})", "tuning"},
      {head + "[[0,1]]}", "empty"},
      {head + "[[1,-1]]}", "pair of counts"},
      {head + "[[1,0,0]]}", "pair of counts"},
      {head + "[[1,128]]}", "does not have"},
      {head + "[[60,0],[41,1]]}", "longer than any race"},
      {head + "[[4294967297,0]]}", "too long"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(sim::InputRecord::Read(c.text, 100, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace

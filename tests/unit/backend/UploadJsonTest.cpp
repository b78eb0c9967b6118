#include <gtest/gtest.h>

#include "backend/MessageJson.h"
#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/TuningJson.h"

namespace backend {
namespace {

std::string Sample(const std::string& time, const std::string& frame) {
  return R"({"time":)" + time + R"(,"frame":)" + frame +
         R"(,"pos":{"x":1.5,"y":0.0,"z":-2.25},"angleY":90.0,"status":8})";
}

TEST(BackendReplayJsonTest, SummarisesRunsInTheGamesNumberFormat) {
  EXPECT_EQ(ReplayJson::Check("replay_data", "[]").sampleCount, 0u);
  // 15 significant digits, exponent form for tiny values, ".0" on whole numbers.
  const ReplaySummary run = ReplayJson::Check(
      "replay_data", "[" + Sample("1E-05", "11") + "," + Sample("0.180000007152557", "22") + "," +
                         Sample("0.366000002622604", "33") + "," + Sample("62.0", "44") + "]");
  EXPECT_EQ(run.sampleCount, 4u);
  EXPECT_DOUBLE_EQ(run.lastTime, 62.0);
}

TEST(BackendReplayJsonTest, RefusesTextThatIsNotAnOrderedListOfSamples) {
  const std::string good = Sample("0.18", "11");
  const std::vector<std::pair<const char*, std::string>> cases{
      {"not JSON", "[{"},
      {"not a list", "{}"},
      {"a bare number", "5"},
      {"sample not an object", "[1]"},
      {"time missing", R"([{"frame":11,"pos":{"x":0,"y":0,"z":0},"angleY":0,"status":0}])"},
      {"time as text", R"([{"time":"1","frame":11,"pos":{"x":0,"y":0,"z":0},"angleY":0,"status":0}])"},
      {"frame not an integer",
       R"([{"time":1.0,"frame":1.5,"pos":{"x":0,"y":0,"z":0},"angleY":0,"status":0}])"},
      {"pos without z", R"([{"time":1.0,"frame":11,"pos":{"x":0,"y":0},"angleY":0,"status":0}])"},
      {"pos not an object", R"([{"time":1.0,"frame":11,"pos":[0,0,0],"angleY":0,"status":0}])"},
      {"status missing", R"([{"time":1.0,"frame":11,"pos":{"x":0,"y":0,"z":0},"angleY":0}])"},
      {"negative time", "[" + Sample("-1.0", "11") + "]"},
      {"time going back", "[" + Sample("2.0", "11") + "," + Sample("1.0", "22") + "]"},
      {"frame repeated", "[" + good + "," + good + "]"},
  };
  for (const auto& [why, text] : cases) {
    EXPECT_THROW(ReplayJson::Check("replay_data", text), RequestError) << why;
  }
  std::string tooMany = "[";
  for (size_t i = 0; i <= ReplayJson::kMaxSamples; ++i) {
    tooMany += (i ? "," : "") + Sample(std::to_string(i) + ".0", std::to_string(11 * (i + 1)));
  }
  EXPECT_THROW(ReplayJson::Check("replay_data", tooMany + "]"), RequestError);
}

TEST(BackendReplayJsonTest, RecordMustAgreeWithTheEndOfItsRun) {
  const std::string run = "[" + Sample("0.18", "11") + "," + Sample("63.2", "3795") + "]";
  const ReplaySummary summary = ReplayJson::Check("replay_data", run);
  EXPECT_EQ(summary.sampleCount, 2u);
  EXPECT_DOUBLE_EQ(summary.lastTime, 63.2);
  const std::vector<std::pair<int64_t, bool>> cases{
      {62345, true},   // the usual: the run goes on for a second after the goal
      {63200, true},   // a recorder that stops at the goal
      {63700, true},   // last sample up to half a second before the time
      {63701, false},  // the run ended well before the claimed time: not the same race
      {61200, true},   // up to two seconds after
      {61199, false},  // claims to be faster than the run shows
      {1000, false},
  };
  for (const auto& [recordMs, agrees] : cases) {
    EXPECT_EQ(ReplayJson::AgreesWithRecord(summary, recordMs), agrees) << recordMs;
  }
  EXPECT_TRUE(ReplayJson::AgreesWithRecord(ReplayJson::Check("replay_data", "[]"), 1000));
}

TEST(BackendTuningJsonTest, AcceptsWhatTheGarageCanProduceInCanonicalForm) {
  EXPECT_EQ(TuningJson::Canonical("t", R"({"speed":1,"steering":3,"accel":0})"),
            R"({"speed":1,"steering":3,"accel":0})");
  EXPECT_EQ(TuningJson::Canonical("t", R"( {"accel":1, "speed":4, "steering":0, "extra":9} )"),
            R"({"speed":4,"steering":0,"accel":1})");
  for (const char* bad :
       {"", "{", "[]", "null", R"({"speed":1,"steering":3})", R"({"speed":"1","steering":3,"accel":0})",
        R"({"speed":1.5,"steering":3,"accel":0})", R"({"speed":5,"steering":0,"accel":0})",
        R"({"speed":-1,"steering":3,"accel":0})", R"({"speed":2,"steering":2,"accel":2})"}) {
    EXPECT_THROW(TuningJson::Canonical("t", bad), RequestError) << bad;
  }
}

TEST(BackendMessageJsonTest, KeepsTheThreeMessagesInOrder) {
  EXPECT_EQ(MessageJson::Canonical(
                "m", R"({"goalMessage":"","startMessage":"Go","beforeStartMessage":"よろしく","x":1})"),
            R"({"beforeStartMessage":"よろしく","startMessage":"Go","goalMessage":""})");
  const std::string longest(MessageJson::kMaxMessageLength, 'a');
  EXPECT_NO_THROW(MessageJson::Canonical(
      "m", R"({"beforeStartMessage":")" + longest + R"(","startMessage":"","goalMessage":""})"));
  for (const std::string& bad :
       {std::string("{}"), std::string(R"({"beforeStartMessage":"a","startMessage":"b"})"),
        std::string(R"({"beforeStartMessage":1,"startMessage":"","goalMessage":""})"),
        std::string(R"({"beforeStartMessage":"a\nb","startMessage":"","goalMessage":""})"),
        R"({"beforeStartMessage":")" + longest + R"(a","startMessage":"","goalMessage":""})",
        std::string("[")}) {
    EXPECT_THROW(MessageJson::Canonical("m", bad), RequestError) << bad;
  }
}

}  // namespace
}  // namespace backend

#include <gtest/gtest.h>

#include "backend/MessageJson.h"
#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/TuningJson.h"
#include "sim/replay/ReplayJson.h"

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

// Runs the game's reader cannot play back, and numbers that would overflow the server's own
// arithmetic: each is refused, and never one the game reads is refused for its grammar.
TEST(BackendReplayJsonTest, RefusesWhatTheGameCannotReadAndWhatWouldOverflow) {
  auto with = [](const std::string& member, const std::string& value) {
    std::string sample = R"({"time":1.0,"frame":11,"pos":{"x":0.5,"y":0.0,"z":1.5},"angleY":0.0,"status":0})";
    const auto at = sample.find("\"" + member + "\":") + member.size() + 3;
    const auto end = sample.find_first_of(",}", at);
    return "[" + sample.replace(at, end - at, value) + "]";
  };
  std::string deep = R"([{"time":1.0,"frame":11,"pos":{"x":0,"y":0,"z":0},"angleY":0,"status":0,"x":)";
  deep += std::string(40, '[') + std::string(40, ']') + "}]";
  const std::vector<std::pair<const char*, std::string>> cases{
      {"byte-order mark", "\xEF\xBB\xBF" + with("time", "1.0")},
      {"frame past 2^31", with("frame", "2147483648")},
      {"status past 2^31", with("status", "4294967296")},
      {"position beyond a float", with("x", "1e39")},
      {"time beyond a float", with("time", "1e301")},
      {"time beyond a day", with("time", "86400.5")},
      {"negative frame", with("frame", "-11")},
      {"nesting deeper than the game reads", deep},
  };
  for (const auto& [why, text] : cases) {
    EXPECT_THROW(ReplayJson::Check("replay_data", text), RequestError) << why;
  }
  // The empty-object flood stops at the sample limit while reading.
  std::string empties = "[";
  for (size_t i = 0; i <= ReplayJson::kMaxSamples; ++i) empties += i ? ",{}" : "{}";
  EXPECT_THROW(ReplayJson::Check("replay_data", empties + "]"), RequestError);
  // What the server keeps, the game reads back sample for sample.
  const std::string fine = "[" + Sample("0.18", "11") + "," + Sample("86400.0", "22") + "]";
  EXPECT_EQ(ReplayJson::Check("replay_data", fine).sampleCount, 2u);
  ASSERT_TRUE(game::ReplayJson::Read(fine));
  EXPECT_EQ(game::ReplayJson::Read(fine)->size(), 2u);
}

TEST(BackendUploadJsonTest, OversizedSmallFieldsAreRefusedBeforeParsing) {
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(TuningJson::Canonical("t", nested), RequestError);
  EXPECT_THROW(MessageJson::Canonical("m", nested), RequestError);
}

TEST(BackendReplayJsonTest, RecordMustAgreeWithTheEndOfItsRun) {
  const std::string run = "[" + Sample("0.18", "11") + "," + Sample("63.2", "3795") + "]";
  const ReplaySummary summary = ReplayJson::Check("replay_data", run);
  EXPECT_EQ(summary.sampleCount, 2u);
  EXPECT_FLOAT_EQ(static_cast<float>(summary.lastTime), 63.2f);  // read as the game reads it: a float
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

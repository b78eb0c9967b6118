/*
 * Pins the text forms in which times, course ids, tuning and messages leave or enter the game. The
 * conversions are called directly with plain values. Where text is compared it must match to the
 * character, including the order of JSON keys.
 */
#include <gtest/gtest.h>

#include "game/server/GetMessage.h"
#include "game/server/Ranking.h"
#include "game/server/ReplyJson.h"
#include "game/server/SaveRecord.h"
#include "game/server/TuningJson.h"

namespace {

TEST(TextFormsTest, RankingTimeShowsMinutesWithinTheHourSecondsAndMilliseconds) {
  struct Case {
    int record;
    std::string text;
  };
  // Whole hours are dropped, not carried into the minutes: 3725123 ms is 62 minutes, 5 seconds and
  // 123 ms and shows as 02:05:123, and exactly one hour shows as zero.
  const std::vector<Case> cases = {
      {65432, "01:05:432"}, {3725123, "02:05:123"}, {0, "00:00:000"},       {999, "00:00:999"},
      {59999, "00:59:999"}, {3599999, "59:59:999"}, {3600000, "00:00:000"}, {7, "00:00:007"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(game::Ranking::Time(c.record), c.text);
  }
}

TEST(TextFormsTest, RaceSecondsBecomeWholeMillisecondsCutTowardsZero) {
  struct Case {
    float seconds;
    int ms;
  };
  // Nothing is rounded up: 62.3456 s is 62345.6 ms and gives 62345.
  const std::vector<Case> cases = {
      {62.3456f, 62345}, {0.0f, 0}, {0.0009f, 0}, {1.0f, 1000}, {59.9999f, 59999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(game::SaveRecord::ToMilliseconds(c.seconds), c.ms);
  }
  // Values beyond the int range stop at its maximum and NaN becomes 0, since a plain cast of
  // either would be undefined.
  EXPECT_EQ(game::SaveRecord::ToMilliseconds(1e12f), std::numeric_limits<int>::max());
  EXPECT_EQ(game::SaveRecord::ToMilliseconds(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(TextFormsTest, CourseIdsGoOutAsFourDigits) {
  EXPECT_EQ(game::ReplyJson::TrackId(7), "0007");
  EXPECT_EQ(game::ReplyJson::TrackId(1234), "1234");
  // Four digits is a minimum width; longer ids are not cut.
  EXPECT_EQ(game::ReplyJson::TrackId(12345), "12345");
  EXPECT_EQ(game::ReplyJson::TrackId(0), "0000");
}

TEST(TextFormsTest, TuningTravelsAsACompactObjectAndComesBackAsLevels) {
  EXPECT_EQ(game::TuningJson::Write(1, 3, 0), R"({"speed":1,"steering":3,"accel":0})");
  using Levels = std::map<std::string, int>;
  const Levels starting{{"speed", 1}, {"steering", 3}, {"accel", 0}};
  EXPECT_EQ(game::TuningJson::ToDictionary(""), starting);
  EXPECT_EQ(game::TuningJson::ToDictionary("not json"), starting);
  EXPECT_EQ(game::TuningJson::ToDictionary(R"({"speed":4,"steering":1,"accel":0})"),
            (Levels{{"speed", 4}, {"steering", 1}, {"accel", 0}}));
  // An unknown key is kept if its value is an integer, so boost stays, while the text value of
  // colour is left out.
  EXPECT_EQ(game::TuningJson::ToDictionary(R"({"speed":2,"steering":2,"accel":1,"colour":"red","boost":9})"),
            (Levels{{"speed", 2}, {"steering", 2}, {"accel", 1}, {"boost", 9}}));
}

TEST(TextFormsTest, MessagesAreWrittenInTheirFixedOrderEvenWhenEmpty) {
  EXPECT_EQ(game::GetMessage::MessageSet("Ready", "Go \"now\"", "").ToJson(),
            R"({"beforeStartMessage":"Ready","startMessage":"Go \"now\"","goalMessage":""})");
}

}  // namespace

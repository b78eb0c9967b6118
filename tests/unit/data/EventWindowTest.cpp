#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/LocalDateTime.h"
#include "game/data/MasterEventCollection.h"
#include "sim/base/DataError.h"

namespace {

using game::LocalDateTime;
using game::MasterEventCollection;

LocalDateTime At(const char* text) {
  std::optional<LocalDateTime> t = LocalDateTime::Parse(text);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a bad text is recorded as a
  // failure and the default value below avoids reading an empty optional.
  EXPECT_TRUE(t) << text;
  return t.value_or(LocalDateTime{});
}

MasterEventCollection Events() {
  // Windows 2 and 3 lie inside window 1, so on some dates several events are open and their order
  // in the data decides.
  MasterEventCollection events = MasterEventCollection::LoadFromJson(R"({"masterArray": [
    {"id": 1, "courseId": 10, "startDate": "2026-12-01 00:00:00", "endDate": "2027-12-31 23:59:59", "rewardCoins": 100},
    {"id": 2, "courseId": 11, "startDate": "2027-04-01 00:00:00", "endDate": "2027-06-30 23:59:59", "rewardCoins": 150},
    {"id": 3, "courseId": 12, "startDate": "2027-05-01 00:00:00", "endDate": "2027-05-02 00:00:00", "rewardCoins": 0}
  ]})");
  events.Init();
  return events;
}

TEST(EventWindowTest, AnEventIsOpenFromItsStartUntilJustBeforeItsEnd) {
  MasterEventCollection events = Events();
  // The start is inclusive and the end exclusive: 23:59:58 on the last day is open, 23:59:59 is
  // already closed. The 2025-12-15 case has a later day of the month than the start but an earlier
  // year, so the year must be compared first.
  const std::pair<const char*, bool> cases[] = {
      {"2026-11-30 23:59:59", false}, {"2026-12-01 00:00:00", true},  {"2027-06-15 12:00:00", true},
      {"2027-12-31 23:59:58", true},  {"2027-12-31 23:59:59", false}, {"2028-01-01 00:00:00", false},
      {"2025-12-15 00:00:00", false},
  };
  for (const auto& [now, open] : cases) {
    EXPECT_EQ(events.IsOpen(1, At(now)), open) << now;
    EXPECT_EQ(events.GetOpenByEventId(1, At(now)) != nullptr, open) << now;
  }
}

TEST(EventWindowTest, TheFirstOpenEventInDataOrderIsTheOpenOne) {
  MasterEventCollection events = Events();
  // All three events are open at this moment, and the first in the data wins although event 3 has
  // the narrower window.
  EXPECT_EQ(events.GetOpen(At("2027-05-01 10:00:00"))->id, 1);
  EXPECT_EQ(events.GetOpen(At("2028-05-01 10:00:00")), nullptr);
  EXPECT_TRUE(events.IsOpen(3, At("2027-05-01 10:00:00")));
  EXPECT_FALSE(events.IsOpen(3, At("2027-05-02 00:00:00")));
  EXPECT_FALSE(events.IsOpen(99, At("2027-05-01 10:00:00")));
}

// The queries without a moment read the game's clock, which the tests set: the test build's day
// (MOWRACE_TODAY), or a clock set for a scope. The calendar the suite runs on never enters.
TEST(EventWindowTest, TheQueriesOfNowReadTheGamesClock) {
  ASSERT_NE(std::getenv("MOWRACE_TODAY"), nullptr) << "every test runs on the test build's day";
  EXPECT_EQ(LocalDateTime::Now(), At(std::getenv("MOWRACE_TODAY")));
  MasterEventCollection events = Events();
  const auto before = LocalDateTime::clock;
  const std::pair<const char*, int> cases[] = {
      {"2027-01-04 09:00:00", 1}, {"2027-05-01 10:00:00", 1}, {"2028-05-01 10:00:00", 0}};
  for (const auto& [now, open] : cases) {
    LocalDateTime::clock = [at = At(now)] { return at; };
    const game::MasterEvent* event = events.GetOpen();
    EXPECT_EQ(event != nullptr ? event->id : 0, open) << now;
    EXPECT_EQ(events.IsOpen(3), std::string(now) == "2027-05-01 10:00:00") << now;
  }
  LocalDateTime::clock = before;
}

TEST(EventWindowTest, AnUnknownEventIsNullAndLogged) {
  MasterEventCollection events = Events();
  // The assertion needs the message on stderr, so logging is switched on before the capture
  // starts.
  engine::Debug::setLogEnabled(true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(events.GetOpenByEventId(99, At("2027-05-01 10:00:00")), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("99 not found"), std::string::npos);
}

TEST(EventWindowTest, DatesAreReadTheSameWayEverywhereAndNothingElseIsADate) {
  // Date separators may be dashes or slashes but not a mixture, and a space or a T may precede the
  // time. The fields are zero-padded, the time is required and trailing text such as Z is refused.
  // Days are checked against the calendar: February 29 exists in 2028 but not in 2027.
  const std::pair<const char*, std::optional<LocalDateTime>> cases[] = {
      {"2026-12-01 00:00:00", LocalDateTime{2026, 12, 1, 0, 0, 0}},
      {"2026/12/01 09:05:07", LocalDateTime{2026, 12, 1, 9, 5, 7}},
      {"2026-12-01T23:59:59", LocalDateTime{2026, 12, 1, 23, 59, 59}},
      {"2028-02-29 00:00:00", LocalDateTime{2028, 2, 29, 0, 0, 0}},
      {"2027-02-29 00:00:00", std::nullopt},
      {"2026-13-01 00:00:00", std::nullopt},
      {"2026-04-31 00:00:00", std::nullopt},
      {"2026-12-00 00:00:00", std::nullopt},
      {"2026-12-01 24:00:00", std::nullopt},
      {"2026-12-01 00:60:00", std::nullopt},
      {"12/01/2026 00:00:00", std::nullopt},
      {"01.12.2026 00:00:00", std::nullopt},
      {"2026-12/01 00:00:00", std::nullopt},
      {"2026-12-01", std::nullopt},
      {"2026-12-01 00:00:00Z", std::nullopt},
      {"2026-12-01 0:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LocalDateTime::Parse(text), expected) << text;
}

TEST(EventWindowTest, AnEventDateThatCannotBeReadStopsTheLoad) {
  try {
    // LoadFromJson must throw by itself, naming both the field and the offending text so the bad
    // record can be found.
    MasterEventCollection::LoadFromJson(R"({"masterArray": [
      {"id": 1, "courseId": 10, "startDate": "12/01/2026", "endDate": "2027-12-31 23:59:59", "rewardCoins": 0}]})");
    ADD_FAILURE() << "accepted a date in an unknown format";
  } catch (const game::DataFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("startDate \"12/01/2026\""), std::string::npos) << e.what();
  }
}

TEST(EventWindowTest, DatesAreShownInTheEventScreensForm) {
  EXPECT_EQ(At("2026-12-01 00:00:00").ToDisplayString(), "2026/12/01 00:00:00");
  // The output uses slashes and a space whatever separators the input had, here dashes and a T.
  EXPECT_EQ(At("2027-06-30T23:59:59").ToDisplayString(), "2027/06/30 23:59:59");
}

}  // namespace

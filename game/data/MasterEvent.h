#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/LocalDateTime.h"
#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// A time-limited event: a course that can be raced from `startDate` (inclusive) until `endDate`
// (exclusive), both local date-times. The dates are read once at load, so a date that cannot be read
// stops the start-up instead of silently closing the event.
struct MasterEvent : MasterElement<int> {
  int courseId = 0;
  std::string startDate;
  std::string endDate;
  int rewardCoins = 0;

  LocalDateTime startTime;
  LocalDateTime endTime;

  MasterEvent() = default;
  MasterEvent(int id, int courseId, std::string startDate, std::string endDate, int rewardCoins)
      : MasterElement(id),
        courseId(courseId),
        startDate(std::move(startDate)),
        endDate(std::move(endDate)),
        rewardCoins(rewardCoins) {
    ParseDates();
  }

  bool IsOpenAt(const LocalDateTime& now) const { return startTime <= now && now < endTime; }

  static MasterEvent FromJson(const nlohmann::json& j) {
    MasterEvent r;
    ReadNumber(j, "id", r.id, NumberRange<int>{0, 999'999});
    ReadNumber(j, "courseId", r.courseId, NumberRange<int>{1, 9999});
    ReadField(j, "startDate", r.startDate);
    ReadField(j, "endDate", r.endDate);
    ReadNumber(j, "rewardCoins", r.rewardCoins, NumberRange<int>{0, 1'000'000});
    r.ParseDates();
    return r;
  }

 private:
  void ParseDates() {
    auto start = LocalDateTime::Parse(startDate);
    if (!start)
      throw DataFormatError("startDate \"" + startDate + "\" is not a date like 2026-12-01 00:00:00",
                            {std::string("startDate")});
    auto end = LocalDateTime::Parse(endDate);
    if (!end)
      throw DataFormatError("endDate \"" + endDate + "\" is not a date like 2027-12-31 00:00:00",
                            {std::string("endDate")});
    startTime = *start;
    endTime = *end;
  }
};

}  // namespace game

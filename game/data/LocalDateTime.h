#pragma once

#include <compare>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A wall-clock date and time on the device, as event windows are authored: "2026-12-01 00:00:00".
// Kept as calendar fields and compared field by field, so a window means the same on every machine
// whatever its locale, and a daylight-saving change cannot move it.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;

  // "YYYY-MM-DD HH:MM:SS"; "YYYY/MM/DD" and a "T" between date and time are read the same way.
  // Nothing for any other text or an impossible date.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  // What the game takes for the present: `clock`, the device's local time unless a test sets another.
  // MOWRACE_TODAY (a moment in Parse's form) stands in for the device's time, so a program the tests
  // start sees the same calendar whatever day the suite runs on.
  static LocalDateTime Now() { return clock(); }
  static LocalDateTime DeviceNow();
  static std::function<LocalDateTime()> clock;
  static LocalDateTime FromTm(const std::tm& tm);

  // The form the event screens show: "yyyy/MM/dd HH:mm:ss".
  std::string ToDisplayString() const;
};

}  // namespace game

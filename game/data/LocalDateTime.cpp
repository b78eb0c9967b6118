#include "game/data/LocalDateTime.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace game {

namespace {

// Testing each character first keeps out a minus sign, which from_chars would accept, so "-1"
// fails.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  std::from_chars(text.data() + at, text.data() + at + count, out);
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: February has 28 days in 1900 and 29 in
  // 2000.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // Exactly 19 characters: a date, a separator and a time.
  if (text.size() != 19) return std::nullopt;
  const char dateSeparator = text[4];
  // Both separators must match, so "2026-12/01" is refused.
  if ((dateSeparator != '-' && dateSeparator != '/') || text[7] != dateSeparator) return std::nullopt;
  if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') return std::nullopt;
  LocalDateTime t;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) || !Digits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // The month is tested before DaysInMonth uses it as an array index; month 13 stops the chain
  // there.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

LocalDateTime LocalDateTime::FromTm(const std::tm& tm) {
  // A tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::function<LocalDateTime()> LocalDateTime::clock = &LocalDateTime::DeviceNow;

LocalDateTime LocalDateTime::DeviceNow() {
  if (const char* today = std::getenv("MOWRACE_TODAY")) {
    if (const std::optional<LocalDateTime> set = Parse(today)) return *set;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FromTm(local);
}

std::string LocalDateTime::ToDisplayString() const {
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

}  // namespace game

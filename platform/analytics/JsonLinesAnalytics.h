#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/analytics/AnalyticsService.h"

namespace platform {

// Events as JSON lines in a file of the player's profile:
//
//   {"time":"2026-05-01T09:30:12.345Z","event":"runTimeAttack","parameters":{"courseId":3}}
//
// The log is capped: when a line would take the file past `maxBytes`, the file becomes `<name>.1`
// (replacing an older one) and a fresh file starts, so the two together never exceed twice the cap.
// Switched off, nothing is written. A failing disk costs events, never the game.
class JsonLinesAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Event and parameter names as analytics services accept them: letters, digits and '_', a letter first.
  static constexpr std::size_t kMaxNameLength = 40;

  JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes, bool enabled);

  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

  // The UTC time stamp of each line; replaced by tests for fixed output.
  void SetClock(std::function<std::string()> clock) { clock_ = std::move(clock); }

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path previousFile() const;
  // Events refused (bad name) or lost (disk); for the tests and a curious developer.
  int droppedCount() const { return dropped_; }

  static bool IsValidName(std::string_view name);
  static std::string NowUtc();

 private:
  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  bool enabled_;
  std::function<std::string()> clock_;
  int dropped_ = 0;
};

}  // namespace platform

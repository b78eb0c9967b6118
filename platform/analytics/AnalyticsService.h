#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One named value of a custom event.
struct AnalyticsParameter {
  std::string name;
  std::variant<long long, double, std::string> value;
};

// Custom analytics events: a name and its parameters. Sending is fire-and-forget; nothing comes back.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform

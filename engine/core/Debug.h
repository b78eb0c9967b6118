#pragma once

#include <fmt/format.h>

namespace engine {

// Developer logging. Off in the shipped game (the scene manager switches it off at start-up); errors
// that a player or operator must see go to stderr regardless.
class Debug {
 public:
  static bool logEnabled();
  static void setLogEnabled(bool enabled);
  static void Write(std::string_view level, std::string_view message);
  static void Error(std::string_view message);

  template <typename... Args>
  static void Log(fmt::format_string<Args...> format, Args&&... args) {
    if (logEnabled()) Write("log", fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    if (logEnabled()) Write("warning", fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Error(fmt::format(format, std::forward<Args>(args)...));
  }
};

}  // namespace engine

#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mowrace::test {

// One program run as a separate process, with its own environment and working folder; stdout and
// stderr go to files, read once it has ended (or while it runs, for a line it prints at start).
class AppProcess {
 public:
  using Environment = std::map<std::string, std::string>;

  AppProcess(std::filesystem::path program, std::vector<std::string> args, const Environment& env,
             std::filesystem::path cwd, std::filesystem::path logDir);
  ~AppProcess();  // kills it when still running
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // The exit code, or nothing when it did not end in time (it is then killed) or died by a signal
  // (then -signal).
  std::optional<int> Wait(std::chrono::seconds timeout);
  // Waits until stderr holds a line containing `text`; that line, or nothing when it ends first or
  // the time runs out.
  std::optional<std::string> WaitForLine(const std::string& text, std::chrono::seconds timeout);
  void Kill(int signal);

  std::string Stdout() const;
  std::string Stderr() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::filesystem::path out_, err_;
};

// This process's environment as a map, for children to start from.
AppProcess::Environment CurrentEnvironment();

}  // namespace mowrace::test

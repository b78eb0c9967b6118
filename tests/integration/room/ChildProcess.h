#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace room::test {

// A program started by a test, its standard output read line by line. The destructor kills
// whatever is still running, so a failed test leaves nothing behind.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line starting with the prefix (earlier lines are kept in Lines()); empty when the
  // time limit passed or the program closed its output first.
  std::optional<std::string> WaitForLine(const std::string& prefix, double seconds = 20.0);
  void Signal(int signal);
  // Exit code, or 128 + signal number.
  int Wait();

  pid_t Pid() const { return pid_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string buffer_;
  std::size_t scanned_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace room::test

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace game::track_editor {

// The check of a course by driving, run as a child process of the editor ("<program> --validate FILE"),
// so the window keeps drawing while the autopilot races and a course that crashes the race cannot take
// the editor with it. Poll it once a frame.
class ValidationRun {
 public:
  struct Outcome {
    bool raceable = false;
    std::string report;  // what the check printed, or why it could not run
  };

  ValidationRun() = default;
  ~ValidationRun();
  ValidationRun(const ValidationRun&) = delete;
  ValidationRun& operator=(const ValidationRun&) = delete;

  // Starts checking `file` with `program`; false (and the outcome says why) when it cannot start.
  bool Start(const std::filesystem::path& program, const std::filesystem::path& file);
  bool running() const { return pid_ > 0; }
  // Reads what the check printed so far; the outcome once it has ended.
  std::optional<Outcome> Poll();
  // Stops a running check.
  void Cancel();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  std::optional<Outcome> startFailure_;
};

}  // namespace game::track_editor

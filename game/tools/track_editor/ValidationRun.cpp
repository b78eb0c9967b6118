#include "game/tools/track_editor/ValidationRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

extern char** environ;

namespace game::track_editor {

namespace {
constexpr std::size_t kMaxReport = 64 * 1024;
}

ValidationRun::~ValidationRun() {
  Cancel();
}

bool ValidationRun::Start(const std::filesystem::path& program, const std::filesystem::path& file) {
  Cancel();
  output_.clear();
  startFailure_.reset();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    startFailure_ = Outcome{false, std::string("cannot start the check: ") + std::strerror(errno)};
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  const std::string programText = program.string(), fileText = file.string();
  std::vector<char*> argv = {const_cast<char*>(programText.c_str()), const_cast<char*>("--validate"),
                             const_cast<char*>(fileText.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    startFailure_ = Outcome{false, std::string("cannot start the check: ") + std::strerror(rc)};
    return false;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  out_ = fds[0];
  return true;
}

std::optional<ValidationRun::Outcome> ValidationRun::Poll() {
  if (startFailure_) {
    auto failure = std::move(startFailure_);
    startFailure_.reset();
    return failure;
  }
  if (pid_ <= 0) return std::nullopt;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) {
      if (output_.size() < kMaxReport) output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return std::nullopt;
  // Whatever was still in the pipe when it ended.
  for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;)
    if (output_.size() < kMaxReport) output_.append(buffer, static_cast<std::size_t>(n));
  close(out_);
  out_ = -1;
  pid_ = -1;
  Outcome outcome;
  outcome.raceable = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  outcome.report = output_;
  if (WIFSIGNALED(status))
    outcome.report += "\nthe check stopped with signal " + std::to_string(WTERMSIG(status));
  return outcome;
}

void ValidationRun::Cancel() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (out_ >= 0) close(out_);
  out_ = -1;
}

}  // namespace game::track_editor

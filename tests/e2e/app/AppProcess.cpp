#include "tests/e2e/app/AppProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace mowrace::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

AppProcess::Environment CurrentEnvironment() {
  AppProcess::Environment env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Splits at the first '=', so a value may contain more of them: "A=b=c" gives A the value
    // "b=c".
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

AppProcess::AppProcess(std::filesystem::path program, std::vector<std::string> args, const Environment& env,
                       std::filesystem::path cwd, std::filesystem::path logDir) {
  // Numbers the runs across the whole test process, so a second start of the same program in one
  // log folder gets its own files instead of truncating the first ones.
  static int counter = 0;
  const std::string stem = program.filename().string() + "-" + std::to_string(++counter);
  out_ = logDir / (stem + ".out");
  err_ = logDir / (stem + ".err");
  // Everything the child needs is built before fork: after it only exec-safe calls run.
  std::vector<std::string> argStore{program.string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  // These pointers lead into the strings of argStore, which must not change until execve has run.
  // The same holds for envp and envStore.
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  // O_CLOEXEC closes these descriptors at exec, but the copies dup2 makes do not inherit the flag,
  // so stdout and stderr stay open in the program.
  const int outFd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot create the log files in " + logDir.string());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    // _exit skips the exit handlers and stream buffers copied from the parent. As the folder
    // changes first, a relative program path is resolved against cwd.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

AppProcess::~AppProcess() {
  // SIGKILL cannot be caught, so the blocking waitpid ends, and it leaves no zombie behind.
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> AppProcess::Wait(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      // An exit code of 3 is returned as 3, a death by SIGKILL (9) as -9.
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return -WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      Kill(SIGKILL);
      waitpid(pid_, nullptr, 0);
      reaped_ = true;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Reached when an earlier call already collected the child; its exit code is not kept.
  return std::nullopt;
}

std::optional<std::string> AppProcess::WaitForLine(const std::string& text, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream lines(Stderr());
    for (std::string line; std::getline(lines, line);)
      if (line.find(text) != std::string::npos) return line;
    // WNOWAIT leaves the child uncollected, so a later Wait still gets its exit code. waitid also
    // returns 0 while the child runs, but then si_pid stays 0, hence the second check.
    siginfo_t info{};
    if (reaped_ || (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == pid_)) {
      // Ended; one last look at what it wrote.
      std::istringstream rest(Stderr());
      for (std::string line; std::getline(rest, line);)
        if (line.find(text) != std::string::npos) return line;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void AppProcess::Kill(int signal) {
  if (!reaped_ && pid_ > 0) kill(pid_, signal);
}

std::string AppProcess::Stdout() const {
  return ReadAll(out_);
}
std::string AppProcess::Stderr() const {
  return ReadAll(err_);
}

}  // namespace mowrace::test

// The game's own program, started as a player starts it, to the end of its first frame (a start on the
// title draws the title in its first frame: BM_StartupToTitleFrame counts the frames). Each run is a
// first start on a fresh profile and home. The program says when its first frame is done: with --stats
// its first frame-statistics line is written at the end of that frame.
//   BM_ProgramStartToTitleFrame/windowed:1 – in a window on the display named by DISPLAY (Xvfb will do):
//                                            process start, libraries, window and GL, sound device,
//                                            boot, the first drawn frame
//   BM_ProgramStartToTitleFrame/windowed:0 – the same headless: no window, no sound device
// MOWRACE_PROGRAM names another build of the program to time the same way (before/after runs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

#ifndef MOWRACE_PROGRAM_PATH
#define MOWRACE_PROGRAM_PATH ""  // a build without the program: only MOWRACE_PROGRAM can name one
#endif

namespace {

constexpr const char* kFirstFrameLine = "mowrace: frame ";
constexpr int kWaitMilliseconds = 30000;

std::string Program() {
  if (const char* program = std::getenv("MOWRACE_PROGRAM"); program != nullptr && *program != '\0')
    return program;
  return MOWRACE_PROGRAM_PATH;
}

// This process's environment with the profile and home pointed at `dir`.
std::vector<std::string> EnvironmentFor(const std::filesystem::path& dir) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("MOWRACE_PROFILE_DIR=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + (dir / "home").string());
  env.push_back("MOWRACE_PROFILE_DIR=" + (dir / "profile").string());
  return env;
}

struct Run {
  double seconds = 0.0;  // to the end of the first frame
  std::string problem;   // empty when the first frame was seen
};

// Starts the program and reads its stderr until the first frame's line; then lets it finish its frames.
Run TimeOneStart(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "home");
  std::vector<std::string> env = EnvironmentFor(dir);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {0.0, std::string("no pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return {0.0, "cannot start " + args[0] + ": " + std::strerror(spawned)};
  }

  Run run;
  bool seen = false;
  std::string output;
  std::size_t scanned = 0;
  char buffer[4096];
  for (;;) {
    pollfd waitFor{pipeFds[0], POLLIN, 0};
    if (poll(&waitFor, 1, kWaitMilliseconds) <= 0) {
      kill(pid, SIGKILL);
      run.problem = "no first frame within 30 s";
      break;
    }
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    if (!seen) {
      output.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = output.find('\n', scanned)) != std::string::npos; scanned = end + 1) {
        if (output.compare(scanned, std::strlen(kFirstFrameLine), kFirstFrameLine) == 0) {
          run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          seen = true;
          break;
        }
      }
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!seen && run.problem.empty())
    run.problem = "the program ended before its first frame; it said:\n" + output;
  else if (seen && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    run.problem = "the program failed after its first frame; it said:\n" + output;
  return run;
}

void BM_ProgramStartToTitleFrame(benchmark::State& state) {
  const bool windowed = state.range(0) != 0;
  if (Program().empty()) {
    state.SkipWithError("no program to start: this build has none, and MOWRACE_PROGRAM names none");
    return;
  }
  if (windowed && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("the windowed start needs a display: set DISPLAY (Xvfb will do)");
    return;
  }
  std::vector<std::string> args = {Program(), "--stats", "--frames", "2"};
  if (!windowed) args.emplace_back("--headless");
  const auto dir =
      std::filesystem::temp_directory_path() / ("mowrace_bench_program_start_" + std::to_string(getpid()));
  for (auto _ : state) {
    const Run run = TimeOneStart(args, dir);
    if (!run.problem.empty()) {
      state.SkipWithError(run.problem.c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
  }
  std::filesystem::remove_all(dir);
}
// One start per repetition, so the median is that of single starts (the machine is shared and noisy).
BENCHMARK(BM_ProgramStartToTitleFrame)
    ->ArgName("windowed")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

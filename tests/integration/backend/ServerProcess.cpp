#include "tests/integration/backend/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/TestPaths.h"

extern char** environ;

namespace backend::test {

namespace {

// The daemon is built next to this test: <build>/tests/integration/backend/<test> and
// <build>/apps/mowrace-server/mowrace-server.
std::string ServerBinary() {
  if (std::getenv("MOWRACE_BUILD_DIR"))
    return mowrace::test::BuiltBinary("apps/mowrace-server/mowrace-server").string();
  // The first parent_path drops the test's file name, the other three climb out of
  // tests/integration/backend to the build root.
  const auto build =
      std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
  return (build / "apps/mowrace-server/mowrace-server").string();
}

}  // namespace

ServerProcess::ServerProcess(const std::string& database, const std::filesystem::path& logFile,
                             const std::vector<std::string>& extraArgs, bool quiet) {
  const std::string binary = ServerBinary();
  std::vector<std::string> args{binary, "--listen", "127.0.0.1:0", "--db", database};
  if (quiet) args.push_back("--quiet");
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Its standard output goes to the log too: a daemon left behind by a test that died must not hold the
  // test runner's pipe open (CTest would wait for it until the time-out).
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + binary);

  // The daemon names its address on its first line once it is accepting.
  const std::string marker = "answering at http://127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    if (const auto at = log.find(marker);
        at != std::string::npos && log.find('/', at + marker.size()) != std::string::npos) {
      port_ = std::stoi(log.substr(at + marker.size()));
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("mowrace-server exited at start: " + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Kill();
  throw std::runtime_error("mowrace-server did not start in time");
}

int ServerProcess::Run(const std::vector<std::string>& args, const std::filesystem::path& logFile) {
  const std::string binary = ServerBinary();
  std::vector<std::string> all{binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + binary);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Kill();
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

void ServerProcess::Terminate() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  Wait();
}

void ServerProcess::Wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace backend::test

#include "tests/integration/room/RunningDaemon.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TestPaths.h"

namespace room::test {

std::string RunningDaemon::Binary() {
  if (std::getenv("MOWRACE_BUILD_DIR"))
    return mowrace::test::BuiltBinary("apps/mowrace-room/mowrace-room").string();
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path().parent_path().parent_path() / "apps/mowrace-room/mowrace-room")
      .string();
}

RunningDaemon::RunningDaemon(std::vector<std::string> extra) {
  std::vector<std::string> argv{Binary(), "--listen", "127.0.0.1:0"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  process = std::make_unique<ChildProcess>(argv);
  const auto line = process->WaitForLine("mowrace-room listening on 127.0.0.1:");
  if (line) port = static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
}

long RunningDaemon::MemoryKb(const std::string& field) const {
  std::ifstream status("/proc/" + std::to_string(process->Pid()) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

std::string RunningDaemon::Stop() {
  process->Signal(SIGTERM);
  const auto line = process->WaitForLine("mowrace-room stopped:");
  process->Wait();
  return line.value_or("");
}

unsigned long long CountBefore(const std::string& line, const std::string& label) {
  const auto at = line.find(" " + label);
  if (at == std::string::npos) return ~0ull;
  const auto start = line.rfind(' ', at - 1);
  return std::stoull(line.substr(start + 1, at - start - 1));
}

}  // namespace room::test

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace backend::test {

// The mowrace-server daemon run as a child process on an ephemeral loopback port.
class ServerProcess {
 public:
  // `extraArgs` go after the defaults (--listen 127.0.0.1:0 --db … --quiet); `quiet` false drops --quiet.
  ServerProcess(const std::string& database, const std::filesystem::path& logFile,
                const std::vector<std::string>& extraArgs = {}, bool quiet = true);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs mowrace-server with `args` (a command such as backup) to its end; its exit status, with
  // what it printed in `logFile`.
  static int Run(const std::vector<std::string>& args, const std::filesystem::path& logFile);

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  void Kill();       // SIGKILL: no chance to flush or close anything
  void Terminate();  // SIGTERM and wait for a clean exit; returns when it is gone

 private:
  void Wait();

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace backend::test

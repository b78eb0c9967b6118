#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace backend::test {

// The mowrace-server daemon run as a child process on an ephemeral loopback port.
class ServerProcess {
 public:
  ServerProcess(const std::string& database, const std::filesystem::path& logFile);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  void Kill();       // SIGKILL: no chance to flush or close anything
  void Terminate();  // SIGTERM and wait for a clean exit; returns when it is gone

 private:
  void Wait();

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace backend::test

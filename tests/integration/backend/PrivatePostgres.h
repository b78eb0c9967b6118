#pragma once

#include <filesystem>
#include <string>

namespace backend::test {

// A PostgreSQL server of one test's own, made with initdb and run with pg_ctl like
// scripts/test-postgres.sh does, so the test may stop and start it under running daemons without
// disturbing the shared one. Available where the server binaries are installed.
class PrivatePostgres {
 public:
  // Empty when no PostgreSQL server binaries are installed.
  static std::string FindBinaries();

  explicit PrivatePostgres(const std::string& binaries);
  ~PrivatePostgres();
  PrivatePostgres(const PrivatePostgres&) = delete;
  PrivatePostgres& operator=(const PrivatePostgres&) = delete;

  // pg_ctl start/stop, waiting until the server accepts connections or is gone. `mode` is pg_ctl's
  // shutdown mode: "fast" (clients are told and cut) or "immediate" (as a crash).
  void Start();
  void Stop(const std::string& mode = "fast");

  // postgresql://… of its "postgres" database.
  std::string Url() const;

 private:
  void Run(const std::string& command) const;

  std::string binaries_;
  std::filesystem::path folder_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace backend::test

#include "tests/integration/backend/PrivatePostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tests/support/TestPaths.h"

namespace backend::test {
namespace {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool named = bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(fd);
  if (!named) throw std::runtime_error("no free loopback port for the test's PostgreSQL");
  return ntohs(address.sin_port);
}

// PostgreSQL refuses to run as root; as root its commands run as the postgres user.
std::string AsOwner(const std::string& command) {
  return geteuid() == 0 ? "runuser -u postgres -- " + command : command;
}

}  // namespace

std::string PrivatePostgres::FindBinaries() {
  if (const char* bin = std::getenv("MOWRACE_TEST_PG_BIN"); bin && *bin) return bin;
  std::vector<std::filesystem::path> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
    if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) found.push_back(entry.path() / "bin");
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.back().string();
}

PrivatePostgres::PrivatePostgres(const std::string& binaries)
    : binaries_(binaries), folder_(mowrace::test::MakeTempDir("mowrace-private-pg")), port_(FreePort()) {
  std::filesystem::permissions(folder_, std::filesystem::perms::all);
  if (geteuid() == 0) {
    if (const passwd* owner = getpwnam("postgres")) {
      if (chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0)
        throw std::runtime_error("cannot hand " + folder_.string() + " to postgres");
    }
  }
  Run(AsOwner(binaries_ + "/initdb -D " + (folder_ / "data").string() +
              " -U mowrace --auth=trust --encoding=UTF8 --no-locale > " + (folder_ / "initdb.log").string() +
              " 2>&1"));
}

PrivatePostgres::~PrivatePostgres() {
  try {
    if (running_) Stop("immediate");
  } catch (const std::exception&) {
    // Nothing more to do: the folder goes anyway.
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void PrivatePostgres::Start() {
  Run(AsOwner(binaries_ + "/pg_ctl -D " + (folder_ / "data").string() + " -l " +
              (folder_ / "server.log").string() + " -w -t 60 -o \"-c listen_addresses=127.0.0.1 -p " +
              std::to_string(port_) + " -k " + folder_.string() +
              " -c fsync=off -c max_connections=100\" start > /dev/null"));
  running_ = true;
}

void PrivatePostgres::Stop(const std::string& mode) {
  Run(AsOwner(binaries_ + "/pg_ctl -D " + (folder_ / "data").string() + " -m " + mode +
              " -w stop > /dev/null"));
  running_ = false;
}

std::string PrivatePostgres::Url() const {
  return "postgresql://mowrace@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

void PrivatePostgres::Run(const std::string& command) const {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace backend::test

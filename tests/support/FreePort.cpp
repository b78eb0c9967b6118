#include "tests/support/FreePort.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace mowrace::test {

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ADD_FAILURE() << "no free loopback port: " << std::strerror(errno);
    if (fd >= 0) close(fd);
    return 0;
  }
  // Held, not closed: closed here, the port could be handed to another program before the test uses it.
  static std::mutex mutex;
  static std::vector<int> held;
  std::lock_guard lock(mutex);
  held.push_back(fd);
  return ntohs(address.sin_port);
}

}  // namespace mowrace::test

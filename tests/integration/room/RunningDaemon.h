#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/integration/room/ChildProcess.h"

namespace room::test {

// The mowrace-room daemon on loopback with the given extra options; the port it chose.
struct RunningDaemon {
  explicit RunningDaemon(std::vector<std::string> extra);
  // Where the built daemon is.
  static std::string Binary();

  // Resident memory in kilobytes ("VmRSS" or "VmHWM" from /proc).
  long MemoryKb(const std::string& field) const;
  // Stops the daemon and returns its closing line.
  std::string Stop();

  std::unique_ptr<ChildProcess> process;
  std::uint16_t port = 0;
};

// The number just before `label` in one of the daemon's lines.
unsigned long long CountBefore(const std::string& line, const std::string& label);

}  // namespace room::test

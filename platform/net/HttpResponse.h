#pragma once

#include <cstdint>
#include <string>

namespace platform {

// How one exchange ended. `status` is the HTTP status of a complete response and 0 when none arrived
// (refused, unreachable, timed out, cut off mid-body): a half-read reply is never passed off as a 200.
struct HttpResponse {
  static constexpr std::int64_t kNoResponse = 0;

  std::int64_t status = kNoResponse;
  std::string body;
  // The transport's own description of what went wrong; empty when a complete response arrived.
  std::string error;

  // No complete HTTP response came back, as opposed to a server that answered with an error status.
  bool networkFailure() const { return !error.empty(); }
};

}  // namespace platform

#pragma once

#include <string_view>

namespace platform {

// Whether the device can talk to anything at all, the desktop counterpart of a phone's "no signal".
class NetworkReachability {
 public:
  // True when some interface other than loopback is up and has an address: a machine with its cable
  // out or its Wi-Fi off has none.
  static bool HasNetwork();

  // Whether a request to `url` can leave at all. A server on this machine (loopback, as the embedded
  // one is) needs no network; anything else needs HasNetwork.
  static bool CanReach(std::string_view url);

  // "localhost", 127.x.x.x or ::1 in an http(s) address.
  static bool IsLoopbackUrl(std::string_view url);
};

}  // namespace platform

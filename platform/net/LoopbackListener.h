#pragma once

#include <sys/types.h>

#include <vector>

namespace platform {

// The users whose sockets listen on TCP `port` for loopback connections (bound to 127.0.0.1 or to every
// address), read from the kernel's socket table. Lets the game tell a server of its own user from one
// that another user put on the port before anything is sent to it.
std::vector<uid_t> LoopbackListenerOwners(int port);

// The same for UDP sockets bound to `port` and reachable on the loopback (the room service).
std::vector<uid_t> LoopbackUdpOwners(int port);

}  // namespace platform

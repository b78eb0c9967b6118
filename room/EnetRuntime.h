#pragma once

#include <cstddef>

namespace room {

// ENet wants one global initialisation per process; clients and servers all go through here.
// Everything ENet allocates is counted, so a server can see what its peers make it hold.
void EnsureEnetInitialized();

// Bytes ENet holds right now in this process (packets, queued commands, peer tables).
std::size_t EnetAllocatedBytes();

// Raises the process's ceiling on ENet's memory to at least `bytes` above what ENet holds now.
// Past the ceiling ENet's allocations fail, and ENet drops what it was receiving as it does for
// any failed allocation, instead of growing without end. There is no ceiling until a server
// asks for one; the ceiling covers every ENet host of the process and is never lowered.
void ExtendEnetMemoryCeiling(std::size_t bytes);

}  // namespace room

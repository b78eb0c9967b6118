#pragma once

namespace room {

// ENet wants one global initialisation per process; clients and servers all go through here.
void EnsureEnetInitialized();

}  // namespace room

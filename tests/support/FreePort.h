#pragma once

namespace mowrace::test {

// A TCP port on 127.0.0.1 that nothing listened on a moment ago (the system picks it; it is free again
// when this returns). Also stands in for "a port where nobody answers".
int FreeLoopbackPort();

}  // namespace mowrace::test

#pragma once

namespace mowrace::test {

// A TCP port on 127.0.0.1 the system picked, held for the rest of the test program: the socket stays
// bound (with address reuse, never listening), so the system hands the port to nobody else, while the
// server under test, which binds with address reuse too, can still bind and listen on it. Until then
// nobody answers there: it also stands in for "a port where nobody answers". The socket is not passed
// on to child processes.
int FreeLoopbackPort();

}  // namespace mowrace::test

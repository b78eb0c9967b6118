#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// A test that needs something the machine may lack (a display, a PostgreSQL server) skips where it is
// missing on a developer's machine; under scripts/test.sh, which provides both, MOWRACE_REQUIRE_ALL is
// set and a missing piece fails the test instead of passing it by silence.
#define MOWRACE_SKIP_UNLESS_REQUIRED(reason)                                                     \
  do {                                                                                           \
    if (std::getenv("MOWRACE_REQUIRE_ALL") != nullptr) GTEST_FAIL() << "required: " << (reason); \
    GTEST_SKIP() << (reason);                                                                    \
  } while (0)

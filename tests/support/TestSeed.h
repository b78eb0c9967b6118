#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace mowrace::test {

// The seed of a test that picks its cases at random: MOWRACE_TEST_SEED when set, so a failure can be
// run again exactly, else a fresh one. Either way it is printed and kept with the test's result.
inline unsigned TestSeed() {
  unsigned seed = 0;
  if (const char* set = std::getenv("MOWRACE_TEST_SEED"); set != nullptr && *set != '\0') {
    seed = static_cast<unsigned>(std::strtoul(set, nullptr, 10));
  } else {
    seed = std::random_device{}();
  }
  std::cout << "random seed " << seed << " (MOWRACE_TEST_SEED=" << seed << " repeats this run)" << std::endl;
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace mowrace::test

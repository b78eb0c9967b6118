/*
 * Resolves test paths from environment variables with local fallbacks, and makes uniquely named
 * temporary folders.
 */
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace mowrace::test {

std::filesystem::path AssetDir() {
  if (const char* dir = std::getenv("MOWRACE_ASSETS")) return dir;
  // Three parents climb from tests/support/TestPaths.cpp to the repository root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    // False means the folder already existed, so another random name is tried rather than sharing
    // it.
    if (std::filesystem::create_directories(dir)) return dir;
  }
  throw std::runtime_error("cannot create a temporary directory for " + prefix);
}

std::filesystem::path BuiltBinary(const std::string& relative) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return std::filesystem::path(dir ? dir : ".") / relative;
}

}  // namespace mowrace::test

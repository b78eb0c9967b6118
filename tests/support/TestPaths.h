#pragma once

#include <filesystem>
#include <string>

namespace mowrace::test {

// The repository's assets folder, as set by CTest (falls back to the source tree layout).
std::filesystem::path AssetDir();

// A fresh, empty directory under the system temp folder, removed by the caller's fixture when wanted.
std::filesystem::path MakeTempDir(const std::string& prefix);

// Path of a binary built next to the tests (e.g. "apps/mowrace/mowrace").
std::filesystem::path BuiltBinary(const std::string& relative);

}  // namespace mowrace::test

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace room {

// One typed value as it travels in procedure arguments and properties. The index of each
// alternative is also its tag on the wire, so the order must never change.
using Value = std::variant<bool, std::int32_t, double, std::string>;

using ValueList = std::vector<Value>;

// Bounds every decoder enforces, so a hostile message can never make us allocate much.
inline constexpr std::size_t kMaxValues = 32;
inline constexpr std::size_t kMaxProperties = 32;
inline constexpr std::size_t kMaxStringBytes = 1024;
inline constexpr std::size_t kMaxKeyBytes = 64;
inline constexpr std::size_t kMaxStreamFloats = 64;

using Properties = std::map<std::string, Value>;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;
};

}  // namespace room

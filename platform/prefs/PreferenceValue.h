#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

// A stored preference is an int, a float or a text, and it is read back with the type it was written with.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// Keys are looked up by string_view so that callers holding literals never build a std::string. Not
// noexcept on purpose: libstdc++ then keeps each key's hash in its node, and a lookup compares hashes
// instead of rehashing every key it walks past.
struct PreferenceKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using PreferenceMap = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

}  // namespace platform

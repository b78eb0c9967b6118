#pragma once

#include <string>
#include <string_view>

namespace game {

// The localised text for a key through the text master data; the key itself while no data is loaded
// (a tool, a test), which is also what the master data shows for a missing key.
std::string Localize(std::string_view key);

// A text that counts something, with the count put in: the key's "_one" form for exactly one ("1 win"),
// the key's own text for any other number ("0 wins", "2 wins").
std::string LocalizeCount(std::string_view key, long long count);

}  // namespace game

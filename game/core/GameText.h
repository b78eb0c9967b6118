#pragma once

#include <string>
#include <string_view>

namespace game {

// The localised text for a key through the text master data; the key itself while no data is loaded
// (a tool, a test), which is also what the master data shows for a missing key.
std::string Localize(std::string_view key);

}  // namespace game

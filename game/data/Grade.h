#pragma once

#include <cstdint>

namespace game {

// Licence grade of a course; the value is what the player's progress stores.
enum class Grade : std::int32_t {
  Invalid = 0,
  Bronze = 100,
  Silver = 200,
  Gold = 300,
  Event = 990,
};

constexpr bool IsKnownGrade(int value) {
  return value == 0 || value == 100 || value == 200 || value == 300 || value == 990;
}

}  // namespace game

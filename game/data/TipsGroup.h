#pragma once

#include <cstdint>

namespace game {

// Pages shown together: group 1 on the first visit home, group 2 at the first ranking after a race.
enum class TipsGroup : std::int32_t {
  Tips_0001 = 1,
  Tips_0010 = 2,
};

}  // namespace game

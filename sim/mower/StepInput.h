#pragma once

#include <cstdint>

namespace sim {

// Everything one fixed step of the mower reads from the player, as bits: the two steering thumbs, the
// drift hold, a wide drag (steers harder), reversing, a boost that was set off since the last step, and
// the brake as it stood when the step began (the step itself sets it when both thumbs are down).
struct StepInput {
  static constexpr uint8_t LEFT = 1;
  static constexpr uint8_t RIGHT = 2;
  static constexpr uint8_t DRIFT = 4;
  static constexpr uint8_t WIDE = 8;
  static constexpr uint8_t BACK = 16;
  static constexpr uint8_t BOOST = 32;
  static constexpr uint8_t BRAKE = 64;
  static constexpr uint8_t ALL = 127;

  uint8_t bits = 0;

  bool Has(uint8_t bit) const { return (bits & bit) != 0; }
  friend bool operator==(StepInput, StepInput) = default;
};

}  // namespace sim

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/mower/StepInput.h"
#include "sim/mower/TuningData.h"

namespace sim {

// The inputs of one race, one per fixed step the mower drove, kept as runs of equal steps, with what
// the server needs to drive them again: the build's simulation version, the course, the mower record
// and its tuning levels. Travels as
//   {"sim":1,"course":"Track0001","mower":1,"tuning":[1,3,0],"steps":[[120,0],[14,2],[1,34],...]}
// where each pair is a count of steps and the input bits they all read.
struct InputRecord {
  struct Run {
    uint32_t count = 0;
    StepInput input;
    bool operator==(const Run&) const = default;
  };

  int simVersion = 0;
  std::string course;
  int mowerId = 0;
  game::TuningLevels tuning;
  std::vector<Run> runs;

  // Adds one step, joining the last run when the input is the same.
  void Add(StepInput input);
  uint64_t StepCount() const;

  std::string Write() const;
  // Malformed text, unknown input bits, empty runs or more than `maxSteps` steps give nothing and a
  // reason in `error`.
  static std::optional<InputRecord> Read(std::string_view text, uint64_t maxSteps, std::string* error);
};

}  // namespace sim

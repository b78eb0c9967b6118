#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "sim/course/CourseFile.h"
#include "sim/mower/LawnMowerData.h"
#include "sim/replay/InputRecord.h"
#include "sim/replay/ReplayData.h"

namespace sim {

// Everything a race is rebuilt from besides the inputs: the course file, the mower record, the start
// position and heading of the course table, and the number of laps.
struct RaceSetup {
  game::CourseFile course;
  game::LawnMowerData mower;
  glm::vec3 startPosition{0.0f};
  float startYaw = 0.0f;
  int laps = 3;
};

// What driving the inputs again gave.
struct RedriveResult {
  bool finished = false;
  // Fixed steps from the start to the one that counted the last lap (0 when not finished).
  uint64_t finishStep = 0;
  // The step that counted each lap.
  std::vector<uint64_t> lapSteps;
  // Steps driven; inputs recorded after the finish are not driven.
  uint64_t stepsDriven = 0;
  // The mower's state after the last step driven (MowerMotion::StateHash).
  uint64_t stateHash = 0;
  // Samples of where the mower went, every PATH_INTERVAL steps and at the last step driven, when asked
  // for: a ghost to race.
  std::vector<game::ReplayData> path;
};

inline constexpr int PATH_INTERVAL = 11;

// Drives `inputs` from the start of `setup` with `tuning` through the game's own motion model, field
// and lap rule, one fixed step per input, until the last lap counts or the inputs run out.
RedriveResult Redrive(const RaceSetup& setup, game::TuningLevels tuning, const InputRecord& inputs,
                      bool keepPath = false);

}  // namespace sim

#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/race/RaceData.h"
#include "sim/mower/TuningData.h"

namespace engine {
class Scene;
}

namespace game {

class LawnMower;
class Main;
class Point;
class RaceResultPerformanceView;
class RaceView;
class ReplayMower;
class Stage;
class WipeView;

// Everything one race is made of, wired together.
struct RaceParts {
  engine::Ref<Main> main;
  engine::Ref<Stage> stage;
  engine::Ref<Point> point;
  engine::Ref<LawnMower> mower;
  engine::Ref<ReplayMower> ghost;
  engine::Ref<RaceView> raceView;
  engine::Ref<RaceResultPerformanceView> banner;
  engine::Ref<WipeView> wipe;
};

// The one place a race is put together: from a loaded course scene and one `RaceData` it finds the
// course's Main, Stage and Point, creates the player's mower (and the ghost, hidden until a run shows
// it), gives the mower its data, tuning and looks, and connects mower, checkpoints, ghost and screens
// to `Main`. The race scene, the autopilot, the benchmarks and the tests all race through it.
class RaceAssembler {
 public:
  struct Options {
    // The race screen, the banner and the wipe (the player's race); a course check drives without them.
    bool screens = true;
    // The mower's model, its attachment and the race camera.
    bool looks = true;
    // The ghost mower (time-attack courses that are not online).
    bool ghost = true;
    // The tuning that races; the player's stored levels when none is given.
    std::optional<TuningLevels> tuning;
    // Best time, missions, upload and the result screens.
    bool keepRecords = true;
    // The attachment the player's mower wears; the fitted one when none is given.
    std::optional<int> attachment;
  };

  // Null when the course scene lacks its Main, Stage or Point, or there is no mower data; `error` then
  // says which.
  static std::optional<RaceParts> Assemble(engine::Scene& course, RaceData& data, const Options& options,
                                           std::string* error = nullptr);

  // The course dressed as for a race with the ghost on it (hidden until a run shows it) and nobody else:
  // no player's mower, no race screens, nothing started. The watch screen plays a recorded run on it.
  // Null when the course scene lacks its Main, Stage or Point; `error` then says which.
  static std::optional<RaceParts> AssembleForWatching(engine::Scene& course, const RaceData& data,
                                                      std::string* error = nullptr);

  // The course table's record for `data.trackSceneName`, kept when the table does not know the course
  // (a developer's or the editor's course comes with its own record).
  static void ResolveCourse(RaceData& data);
};

}  // namespace game

#include "game/tools/autopilot/AutopilotRace.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceAssembler.h"
#include "game/services/RaceTimeFormat.h"
#include "game/tools/autopilot/Autopilot.h"

namespace game {

namespace {

// Frames a scene load or the grid build may take before the run is called off.
constexpr int SETUP_FRAME_LIMIT = 2000;

template <typename T>
T* FindRootComponent(engine::Scene& scene, std::string_view name) {
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    if (root->name() == name) return root->GetComponent<T>();
  }
  return nullptr;
}

// A scene that was never loaded is not found and needs no work, so this can follow a failed run
// too. The unload gets at most four frames to complete.
void Unload(engine::Engine& engine, const std::string& trackName, float frameTime) {
  if (engine.FindScene(trackName) == nullptr) return;
  auto op = engine::SceneManager::UnloadSceneAsync(trackName);
  for (int i = 0; i < 4 && !op->isDone; ++i) engine.Frame(frameTime);
}

AutopilotResult Drive(engine::Engine& engine, const std::string& trackName, const AutopilotOptions& options) {
  AutopilotResult result;
  DataManager& data = DataManager::Instance();
  if (!data.IsLoaded()) data.Load();
  const CourseData* course = data.courseDataTable.GetByTrackName(trackName);
  if (course == nullptr) {
    result.error = fmt::format("no course named {} in the course table", trackName);
    return result;
  }
  if (data.lawnMowerDataTable.lawnMowerDataList.empty()) {
    result.error = "the mower table is empty";
    return result;
  }

  CourseSceneBuilder::Register();
  auto load = engine::SceneManager::LoadSceneAsync(trackName, engine::LoadSceneMode::Additive);
  for (int i = 0; i < 4 && !load->isDone; ++i) engine.Frame(options.frameTime);
  engine::Scene* scene = engine.FindScene(trackName);
  if (scene == nullptr) {
    result.error = fmt::format("the course scene {} could not be loaded", trackName);
    return result;
  }
  RaceData race;
  race.trackSceneName = trackName;
  RaceAssembler::ResolveCourse(race);
  RaceAssembler::Options assembly;
  assembly.screens = false;
  assembly.looks = false;
  assembly.ghost = false;
  assembly.keepRecords = false;
  // The starting tuning, so that every run of a course drives the same mower whatever the player bought.
  assembly.tuning = TuningLevels::Initial();
  std::optional<RaceParts> parts = RaceAssembler::Assemble(*scene, race, assembly, &result.error);
  if (!parts) return result;
  Main* main = parts->main.get();
  Stage* stage = parts->stage.get();
  Point* point = parts->point.get();
  LawnMower* mower = parts->mower.get();
  result.loaded = true;
  result.cutAll = main->gameType == Main::GameType::CutAll;
  result.laps = race.GetLapCount();

  // The race's own set-up (grid, clocks, checkpoints) runs as in the game; the count-down is skipped.
  main->Init(race, {});
  for (int i = 0; i < SETUP_FRAME_LIMIT && !main->setupFinished(); ++i) engine.Frame(options.frameTime);
  if (!main->setupFinished()) {
    result.error = fmt::format("the course {} did not finish its set-up", trackName);
    return result;
  }

  Autopilot pilot(*mower, *stage);
  if (result.cutAll) {
    pilot.PlanCutAll();
  } else {
    pilot.PlanLaps(*point, result.laps);
  }
  main->StartRace();
  const int frameLimit = static_cast<int>(options.giveUpAfter / options.frameTime);
  for (int frame = 0; frame < frameLimit && main->playing; ++frame) {
    pilot.Drive();
    const bool stall = options.stallEvery > 0 && (frame + 1) % options.stallEvery == 0;
    engine.Frame(stall ? options.stallTime : options.frameTime);
    result.frames += 1;
  }

  result.score = main->score;
  result.scoreMax = main->scoreMax;
  result.inputJson = main->inputRecorder().Json();
  if (result.cutAll) {
    result.finished = !main->playing;
    result.total = stage->timeLimit - main->time;
  } else {
    result.finished = point->passedGoal;
    result.lapRecords = main->lapRecords;
    result.total = main->LapTotal();
  }
  if (!result.finished)
    result.error = fmt::format("the race was not finished after {} s", options.giveUpAfter);
  return result;
}

}  // namespace

AutopilotResult RunAutopilot(const std::string& trackName, const AutopilotOptions& options) {
  engine::Engine& engine = engine::Engine::Current();
  AutopilotResult result;
  try {
    result = Drive(engine, trackName, options);
  } catch (const std::exception& e) {
    // An exception skips the assignment above, so the result keeps its defaults, loaded included,
    // however far Drive had got.
    result.error = e.what();
  }
  // Reached after success, early return and caught exception alike, once Drive's local race parts
  // and pilot have gone out of scope.
  Unload(engine, trackName, options.frameTime);
  return result;
}

// Returns 2 without an engine and 1 for a race that failed to load or finish. The engine check
// comes first because RunAutopilot fetches the current engine outside its try block.
int RunAutopilotRace(const std::string& trackName, std::ostream& out) {
  if (!engine::Engine::HasCurrent()) {
    out << "autopilot: no engine is running\n";
    return 2;
  }
  const AutopilotResult r = RunAutopilot(trackName);
  if (!r.loaded) {
    // A course that cannot be loaded is a failed run, as in the game itself.
    out << "autopilot: " << r.error << "\n";
    return 1;
  }
  if (r.cutAll) {
    out << fmt::format("{} cut-all: {}/{} patches in {}\n", trackName, r.score, r.scoreMax,
                       FormatRaceTime(r.total));
  } else {
    out << trackName << "\n";
    for (int lap = 0; lap < r.laps; ++lap) {
      out << fmt::format("Lap {}: {}\n", lap + 1, FormatRaceTime(r.lapRecords[static_cast<size_t>(lap)]));
    }
    out << fmt::format("Total: {}\n", FormatRaceTime(r.total));
  }
  if (!r.finished) {
    out << "autopilot: " << r.error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace game

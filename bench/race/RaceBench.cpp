#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/app/GameRuntime.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sim/course/CourseField.h"
#include "sim/course/CourseFile.h"
#include "sim/mower/MowerMotion.h"
#include "sim/mower/StepMath.h"
#include "sim/race/RaceBook.h"

namespace {

// The course with the most field patches the game ships.
constexpr const char* kLargestCourse = "Track0007";

void UseAssets() {
  const char* env = std::getenv("MOWRACE_ASSETS");
  engine::Resources::SetRoot(env != nullptr ? env : MOWRACE_SOURCE_ASSETS);
}

game::Stage* BuildCourse(engine::Scene& scene, const char* track) {
  game::CourseSceneBuilder::Build(game::CourseFile::Load(track), scene);
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    if (root->name() == "Stage") return root->GetComponent<game::Stage>();
  }
  return nullptr;
}

// One fixed step of a mower mowing its way round a course, field examination included.
void BM_MowerFixedStep(benchmark::State& state) {
  engine::Engine engine;
  UseAssets();
  game::DataManager::Instance().Load();
  game::Stage* stage = BuildCourse(engine.baseScene(), "Track0001");
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), stage->width, stage->height, stage->size);
  auto* mower =
      engine::GameObject::Create("LawnMower", nullptr, &engine.baseScene())->AddComponent<game::LawnMower>();
  mower->stage = stage;
  mower->Setup(game::DataManager::Instance().lawnMowerDataTable.lawnMowerDataList.front(),
               game::TuningLevels::Initial(), false, false);
  mower->isStop = false;
  const glm::vec3 start(20.0f, 0.0f, 11.5f);  // on the first straight, heading along it
  mower->transform().setPosition(start);
  mower->transform().setRotation(engine::EulerToQuat(glm::vec3(0.0f, 90.0f, 0.0f)));
  mower->SteeringRight();
  int steps = 0;
  for (auto _ : state) {
    mower->FixedStep(0.02f);
    // Back to fresh grass now and then, so the steps keep cutting as in a first lap.
    if (++steps % 5000 == 0) {
      mower->transform().setPosition(start);
      stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), stage->width, stage->height, stage->size);
    }
    benchmark::DoNotOptimize(mower->speed);
  }
  game::DataManager::ResetInstance();
}
BENCHMARK(BM_MowerFixedStep);

// Its peer: the same drive by the bare motion model over the course file's field, as the server
// re-drives a run (no scene objects, no effects). What BM_MowerFixedStep adds is the scene's share.
void BM_MowerFixedStepCourseFile(benchmark::State& state) {
  UseAssets();
  const sim::RaceBook book = sim::RaceBook::Load(engine::Resources::Root());
  const sim::RaceSetup* setup = book.Find("Track0001");
  if (setup == nullptr) {
    state.SkipWithError("Track0001 is not in the race book");
    return;
  }
  sim::CourseField field(setup->course);
  sim::MowerMotion mower;
  mower.SetupMotion(setup->mower, game::TuningLevels::Initial());
  mower.field = &field;
  const glm::vec3 start(20.0f, 0.0f, 11.5f);
  mower.Place(start, sim::YawRotation(90.0f));
  mower.isStop = false;
  mower.isRightSteering = true;
  int steps = 0;
  for (auto _ : state) {
    mower.MotionStep(sim::MowerMotion::FIXED_STEP);
    if (++steps % 5000 == 0) {
      mower.position = start;
      field.Regrow();
    }
    benchmark::DoNotOptimize(mower.speed);
  }
}
BENCHMARK(BM_MowerFixedStepCourseFile);

// Building the lookup grid of the largest course: every patch reset, indexed and counted.
void BM_BuildGridLargestCourse(benchmark::State& state) {
  engine::Engine engine;
  UseAssets();
  game::Stage* stage = BuildCourse(engine.baseScene(), kLargestCourse);
  for (auto _ : state) {
    stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), stage->width, stage->height, stage->size);
    benchmark::DoNotOptimize(stage->grassCount);
  }
  state.counters["patches"] = static_cast<double>(stage->fieldObjectList.size());
}
BENCHMARK(BM_BuildGridLargestCourse)->Unit(benchmark::kMicrosecond);

// Reading the largest course file and creating its scene objects, as loading the course scene does.
void BM_BuildCourseSceneLargest(benchmark::State& state) {
  engine::Engine engine;
  UseAssets();
  for (auto _ : state) {
    engine::Scene scene("Bench");
    benchmark::DoNotOptimize(BuildCourse(scene, kLargestCourse));
    for (engine::GameObject* root : scene.GetRootGameObjects()) engine.DestroyImmediate(root);
  }
}
BENCHMARK(BM_BuildCourseSceneLargest)->Unit(benchmark::kMillisecond);

// A whole race driven by the autopilot at 60 frames a second, from loading the course scene to the
// goal. Track0005 is a three-lap race of about 90 seconds.
//   BM_AutopilotRace         – the frame `mowrace --headless --race X --autopilot` runs: the game's
//                              runtime (UI root and event system, sound, request channel, scene manager)
//                              under the race, as the program builds it
//   BM_AutopilotRaceBareSim  – the simulation alone on a bare engine (its peer: what the runtime adds)
void RunAutopilotBench(benchmark::State& state, const char* track, bool withRuntime) {
  UseAssets();
  const std::filesystem::path profile = std::filesystem::temp_directory_path() / "mowrace_bench_race";
  std::filesystem::remove_all(profile);
  platform::PlayerPrefs::Open(profile);
  double raced = 0.0;
  int frames = 0;
  for (auto _ : state) {
    engine::Engine engine;
    std::unique_ptr<game::GameRuntime> runtime;
    if (withRuntime) runtime = std::make_unique<game::GameRuntime>(engine, game::GameRuntime::Config{});
    const game::AutopilotResult r = game::RunAutopilot(track);
    if (!r.finished) state.SkipWithError(r.error.c_str());
    raced = r.total;
    frames = r.frames;
  }
  state.counters["raced_s"] = raced;
  state.counters["frames"] = frames;
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(frames) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
  game::DataManager::ResetInstance();
  platform::PlayerPrefs::Close();
}

void BM_AutopilotRace(benchmark::State& state, const char* track) {
  RunAutopilotBench(state, track, true);
}
void BM_AutopilotRaceBareSim(benchmark::State& state, const char* track) {
  RunAutopilotBench(state, track, false);
}

BENCHMARK_CAPTURE(BM_AutopilotRace, Track0005, "Track0005")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_AutopilotRaceBareSim, Track0005, "Track0005")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_AutopilotRace, Track0001, "Track0001")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

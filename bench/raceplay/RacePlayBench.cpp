// Frame cost of a race on the largest course (Track0006, 89×67 cells) while the autopilot drives it:
//   BM_RaceFrameWindowed  – a whole frame in a 1280×720 window with the GL renderer (llvmpipe under Xvfb)
//   BM_RaceRenderOnly     – drawing the same frame again without advancing the game (where the GPU time goes)
//   BM_RaceFrameHeadless  – the game logic per frame: input, fixed steps, mower, field, controller, UI
//                           layout and the draw lists, drawn nowhere
// The windowed cases skip without DISPLAY.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameSceneManager.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/course/Stage.h"
#include "game/app/GameRuntime.h"
#include "game/race/RaceScene.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/Autopilot.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr const char* kTrack = "Track0006";
constexpr float kFrame = 1.0f / 60.0f;

// One race of the largest course, booted like the game and driven by the autopilot once it is released.
struct Race {
  explicit Race(bool windowed) {
    profile = std::filesystem::temp_directory_path() / "mowrace_bench_raceplay";
    std::filesystem::remove_all(profile);
    platform::PlayerPrefs::Open(profile);
    if (!std::getenv("MOWRACE_ASSETS")) engine::Resources::SetRoot(MOWRACE_SOURCE_ASSETS);
    engine = std::make_unique<engine::Engine>();
    game::GameRuntime::Config config;
    config.windowed = windowed;
    runtime = std::make_unique<game::GameRuntime>(*engine, config);
    runtime->Boot([] {
      auto scene = std::make_shared<game::RaceScene>();
      game::RaceData data;
      data.trackSceneName = kTrack;
      scene->Setup(data);
      game::Utility::courseData = scene->raceData.courseData;
      game::GameSceneManager::Instance()->ChangeScene(scene, true);
    });
    for (int i = 0; i < 3000; ++i) {
      runtime->Frame(kFrame);
      auto* main = engine::FindObjectOfType<game::Main>();
      if (main != nullptr && main->raceState == game::Main::RaceState::Driving) break;
    }
    main = engine::FindObjectOfType<game::Main>();
    mower = engine::FindObjectOfType<game::LawnMower>();
    pilot = std::make_unique<game::Autopilot>(*mower, *main->stage);
    pilot->PlanLaps(*main->point, main->point->maxLap);
  }
  ~Race() {
    pilot.reset();
    runtime.reset();
    engine.reset();
    platform::PlayerPrefs::Close();
  }
  void Frame() {
    if (main->playing) pilot->Drive();
    runtime->Frame(kFrame);
  }

  std::filesystem::path profile;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<game::GameRuntime> runtime;
  game::Main* main = nullptr;
  game::LawnMower* mower = nullptr;
  std::unique_ptr<game::Autopilot> pilot;
};

void BM_RaceFrameWindowed(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  Race race(true);
  for (auto _ : state) race.Frame();
  state.counters["grassCut"] = race.main->score;
}
BENCHMARK(BM_RaceFrameWindowed)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

void BM_RaceRenderOnly(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  Race race(true);
  for (int i = 0; i < 300; ++i) race.Frame();
  for (auto _ : state) race.runtime->render().Render();
}
BENCHMARK(BM_RaceRenderOnly)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_RaceFrameHeadless(benchmark::State& state) {
  Race race(false);
  for (auto _ : state) race.Frame();
  state.counters["grassCut"] = race.main->score;
}
BENCHMARK(BM_RaceFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

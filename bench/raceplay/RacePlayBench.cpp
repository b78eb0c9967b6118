// Frame cost of a race on the largest course (Track0006, 89×67 cells) while the autopilot drives it:
//   BM_RaceFrameWindowed  – a whole frame in a 1280×720 and a 1920×1080 window with the GL renderer
//                           (llvmpipe under Xvfb), with the draw calls per frame; with
//                           MOWRACE_BENCH_SCREENSHOT_DIR set it writes the last frame there; process_cpu_ms
//                           is the CPU time of all threads per frame
//   BM_RaceRenderOnly     – drawing the same frame again without advancing the game (where the GPU time
//   goes),
//                           with the CPU time of all threads per frame
//   BM_RaceWindowedPeakMemory – the process's peak resident memory (VmHWM) after 600 frames of a windowed
//                           race; run it alone (--benchmark_filter) so no other case's peak counts
//   BM_RaceFrameHeadless  – the game logic per frame: input, fixed steps, mower, field, controller, UI
//                           layout and the draw lists, drawn nowhere; it reports the glyphs rasterised and
//                           the labels laid out per frame, and the same frames of a second race with the
//                           UI root switched off, as a ratio (what the HUD costs)
// The windowed cases skip without DISPLAY.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameSceneManager.h"
#include "game/course/Stage.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceScene.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/Autopilot.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr const char* kTrack = "Track0006";
constexpr float kFrame = 1.0f / 60.0f;

// One race of the largest course, booted like the game and driven by the autopilot once it is released.
struct Race {
  explicit Race(bool windowed, int width = 1280, int height = 720) {
    profile = std::filesystem::temp_directory_path() / "mowrace_bench_raceplay";
    std::filesystem::remove_all(profile);
    platform::PlayerPrefs::Open(profile);
    if (!std::getenv("MOWRACE_ASSETS")) engine::Resources::SetRoot(MOWRACE_SOURCE_ASSETS);
    engine = std::make_unique<engine::Engine>();
    game::GameRuntime::Config config;
    config.windowed = windowed;
    config.width = width;
    config.height = height;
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
      ++framesToDriving;
      auto* main = engine::FindObjectOfType<game::Main>();
      if (main != nullptr && main->scoreMax == 0) ++framesBeforeGrid;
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
  // Start-up: frames from boot until the grid was built (the race knows its grass count) and until
  // the mower may drive ("Go!").
  int framesBeforeGrid = 0;
  int framesToDriving = 0;
};

// Draw calls per frame over the timed loop, read from the GL backend after each frame.
struct DrawCallCount {
  double total = 0;
  int frames = 0;
  void Add(Race& race) {
    total += race.runtime->render().backend().drawCallsLastFrame();
    ++frames;
  }
  double perFrame() const { return frames > 0 ? total / frames : 0.0; }
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RaceFrameWindowed(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  Race race(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  DrawCallCount draws;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    race.Frame();
    draws.Add(race);
  }
  // The CPU time of every thread (the software rasteriser's included) per frame: the work a frame takes,
  // which a busy machine stretches less than the wall time.
  state.counters["process_cpu_ms"] =
      (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["grassCut"] = race.main->score;
  state.counters["draw_calls"] = draws.perFrame();
  // The last frame as a picture, to compare the drawing before and after a change of the renderer.
  if (const char* dir = std::getenv("MOWRACE_BENCH_SCREENSHOT_DIR"))
    race.runtime->Screenshot((std::filesystem::path(dir) / ("race_" + std::to_string(state.range(0)) + "x" +
                                                            std::to_string(state.range(1)) + ".png"))
                                 .string());
  state.counters["startup_frames_to_grid"] = race.framesBeforeGrid;
  state.counters["startup_frames_to_go"] = race.framesToDriving;
}
BENCHMARK(BM_RaceFrameWindowed)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

void BM_RaceRenderOnly(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  Race race(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 300; ++i) race.Frame();
  DrawCallCount draws;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    race.runtime->render().Render();
    draws.Add(race);
  }
  state.counters["process_cpu_ms"] =
      (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = draws.perFrame();
}
BENCHMARK(BM_RaceRenderOnly)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

// A line "Key:   1234 kB" of /proc/self/status, in megabytes (0 when absent).
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0.0;
}

void BM_RaceWindowedPeakMemory(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (Xvfb)");
    return;
  }
  for (auto _ : state) {
    Race race(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 600; ++i) race.Frame();
    state.counters["peak_rss_mb"] = StatusMegabytes("VmHWM:");
    state.counters["rss_mb"] = StatusMegabytes("VmRSS:");
  }
}
BENCHMARK(BM_RaceWindowedPeakMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Seconds per frame of `frames` frames of a fresh headless race, with or without its UI.
double TimeHeadlessFrames(int frames, bool withUI) {
  Race race(false);
  if (!withUI) engine::UIRoot::Find()->setEnabled(false);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) race.Frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_RaceFrameHeadless(benchmark::State& state) {
  double withoutUI = 0.0;
  {
    Race race(false);
    const long rasterBefore = engine::Text::rasterizeCount();
    const long layoutBefore = engine::Text::layoutCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) race.Frame();
    const double withUI =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    const double frames = static_cast<double>(state.iterations());
    state.counters["grassCut"] = race.main->score;
    state.counters["rasterised_per_frame"] =
        static_cast<double>(engine::Text::rasterizeCount() - rasterBefore) / frames;
    state.counters["layouts_per_frame"] =
        static_cast<double>(engine::Text::layoutCount() - layoutBefore) / frames;
    state.counters["frame_us"] = withUI * 1e6;
    state.counters["startup_frames_to_grid"] = race.framesBeforeGrid;
    state.counters["startup_frames_to_go"] = race.framesToDriving;
    withoutUI = withUI;
  }
  // The peer: the same frames with the UI root off (no layout, no HUD draw list).
  const double noUI = TimeHeadlessFrames(static_cast<int>(state.iterations()), false);
  state.counters["without_ui_us"] = noUI * 1e6;
  state.counters["ratio_to_without_ui"] = noUI > 0 ? withoutUI / noUI : 0.0;
}
BENCHMARK(BM_RaceFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

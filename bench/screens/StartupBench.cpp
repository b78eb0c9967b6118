// Start-up to the first frame that shows the title, booted as the game's program boots it headless
// (data, progress, the scene manager, then the title; no in-process server, whose start is the
// server's own business):
//   BM_StartupToTitleFrame – wall time from building the runtime to the end of the first frame in which
//                            the title view is up, with the frames it took
// The program's own start, from the process to its first frame in a window: ProgramStartBench.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/screens/title/TitleView.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

void BM_StartupToTitleFrame(benchmark::State& state) {
  if (!std::getenv("MOWRACE_ASSETS")) engine::Resources::SetRoot(MOWRACE_SOURCE_ASSETS);
  const auto profile = std::filesystem::temp_directory_path() / "mowrace_bench_startup";
  int frames = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(profile);
    const auto start = std::chrono::steady_clock::now();
    platform::PlayerPrefs::Open(profile);
    {
      engine::Engine engine;
      game::GameRuntime::Config config;
      config.musicInBackground = true;  // as the program runs, windowed or headless
      config.prepareTitle = true;
      game::GameRuntime runtime(engine, config);
      runtime.Boot([] {
        if (game::GameSceneManager* manager = game::GameSceneManager::Instance())
          manager->ChangeScene(game::SceneFactory::Create(game::SceneType::Title), true);
      });
      frames = 0;
      for (; frames < 600; ++frames) {
        runtime.Frame(1.0f / 60.0f);
        auto* title = dynamic_cast<game::TitleView*>(
            game::UIViewManager::Instance().GetView(game::UIViewName::titleView));
        if (title != nullptr && title->gameObject()->activeInHierarchy()) break;
      }
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    platform::PlayerPrefs::Close();
  }
  state.counters["frames"] = frames + 1;
  std::filesystem::remove_all(profile);
}
BENCHMARK(BM_StartupToTitleFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

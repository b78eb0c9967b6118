// The ranking screen's costs, on the game's headless runtime:
//   BM_RankingListScroll   – the recycling list's per-frame work while a 50-row page is scrolled from top
//                            to bottom and back: the head search and the re-binding of the row widgets
//   BM_RankingListRebindAll – its worst frame: the head moves and all 50 widgets are re-bound
//   BM_RankingScrollFrame  – a whole headless frame of the same scroll (UI layout included), its peer
//   BM_RankingOpenToPage   – from adding the view to the first frame that shows a page, against the
//                            game's own HTTP server on loopback with 1,000,000 records on the course

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "bench/backend/BenchDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "game/app/GameRuntime.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ranking/RankingView.h"
#include "game/server/Communication.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
  std::filesystem::path profile = std::filesystem::temp_directory_path() / "mowrace_bench_ranking";
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<game::GameRuntime> runtime;

  Game() {
    const char* env = std::getenv("MOWRACE_ASSETS");
    engine::Resources::SetRoot(env != nullptr ? env : MOWRACE_SOURCE_ASSETS);
    std::filesystem::remove_all(profile);
    platform::PlayerPrefs::Open(profile);
    engine = std::make_unique<engine::Engine>();
    runtime = std::make_unique<game::GameRuntime>(*engine, game::GameRuntime::Config{});
    runtime->Boot([] {});
    runtime->Frame(kFrame);
  }
  ~Game() {
    if (game::Communication* channel = game::Communication::Instance())
      engine::Destroy(channel->gameObject());
    runtime->Frame(kFrame);
    runtime.reset();
    engine.reset();
    game::DataManager::ResetInstance();
    platform::PlayerPrefs::Close();
  }
  const game::CourseData& Course1() const {
    return *game::DataManager::Instance().courseDataTable.GetByCourseId(1);
  }
};

// A page of 50 rows as the server sends it.
game::Ranking Page() {
  game::Ranking page;
  page.totalNum = 1000;
  page.userRanking = 25;
  for (int i = 0; i < game::RankingView::LINES; ++i) {
    game::Ranking::RankingData row;
    row.rank = i + 1;
    row.name = "Racer" + std::to_string(i);
    row.userId = 1000 + i;
    row.record = game::Ranking::Time(60000 + 37 * i);
    row.tuningData = {{"speed", 2}, {"steering", 3}, {"accel", 1}};
    page.rankingList.push_back(row);
  }
  return page;
}

game::RankingView* OpenWithPage(Game& g) {
  auto* view = game::UIViewManager::Instance().AddView<game::RankingView>("rankingView", true);
  view->Init(g.Course1(), nullptr);
  view->OnFinish(200, Page());
  g.runtime->Frame(kFrame);
  return view;
}

// One scroll step per iteration: 240 steps from top to bottom, then back.
float ScrollPosition(int64_t step) {
  const int64_t phase = step % 480;
  const float t = static_cast<float>(phase < 240 ? phase : 480 - phase) / 240.0f;
  return 1.0f - t;  // 1 = top
}

void BM_RankingListScroll(benchmark::State& state) {
  Game g;
  game::RankingView* view = OpenWithPage(g);
  game::RankingList* list = view->rankingList;
  int64_t step = 0;
  int64_t rebinds = 0;
  for (auto _ : state) {
    const int before = list->headIndex;
    list->UpdateList(ScrollPosition(step++));
    rebinds += list->headIndex != before ? 1 : 0;
  }
  state.counters["rebind_share"] = static_cast<double>(rebinds) / static_cast<double>(step);
  state.counters["widgets"] = static_cast<double>(list->itemList.size());
}
BENCHMARK(BM_RankingListScroll)->Unit(benchmark::kMicrosecond);

// The worst frame of a scroll: every call moves the head, so all 50 widgets are re-bound.
void BM_RankingListRebindAll(benchmark::State& state) {
  Game g;
  game::RankingView* view = OpenWithPage(g);
  game::RankingList* list = view->rankingList;
  int64_t step = 0;
  for (auto _ : state) list->UpdateList((step++ % 2) == 0 ? 1.0f : 0.5f);
}
BENCHMARK(BM_RankingListRebindAll)->Unit(benchmark::kMicrosecond);

void BM_RankingScrollFrame(benchmark::State& state) {
  Game g;
  game::RankingView* view = OpenWithPage(g);
  engine::ScrollRect* scroll = view->rankingList->scrollRect;
  int64_t step = 0;
  for (auto _ : state) {
    scroll->setNormalizedPosition({0.0f, 1.0f - ScrollPosition(step++)});
    g.runtime->Frame(kFrame);
  }
}
BENCHMARK(BM_RankingScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_RankingOpenToPage(benchmark::State& state) {
  const int64_t records = state.range(0);
  const std::filesystem::path database = backend::bench::RankingDatabase(records);
  backend::ServerConfig config;
  config.database = database.string();
  backend::EmbeddedServer server(config);
  server.Start();
  Game g;
  platform::ServerSettings settings;
  settings.serverUrl = server.BaseUrl();
  settings.apiKey = config.apiKey;
  game::Communication::Instance()->Configure(settings);
  // A player in the middle of the field: the rank lookup is part of every page.
  game::GamePlayerPrefs::SetUserId(static_cast<int>(records / 2));
  int frames = 0;
  int64_t iterations = 0;
  for (auto _ : state) {
    auto* view = game::UIViewManager::Instance().AddView<game::RankingView>("rankingView", true);
    view->Init(g.Course1(), nullptr);
    while (view->repliesReceived < view->requestsSent) {
      g.runtime->Frame(kFrame);
      ++frames;
      std::this_thread::yield();
    }
    g.runtime->Frame(kFrame);  // the first frame that draws the page
    ++frames;
    ++iterations;
    if (view->rankingDataList.size() != 50u) state.SkipWithError("no page came");
    state.PauseTiming();
    game::UIViewManager::Instance().RemoveView(view);
    g.runtime->Frame(kFrame);
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(iterations);
  if (game::Communication* channel = game::Communication::Instance()) engine::Destroy(channel->gameObject());
  g.runtime->Frame(kFrame);
  server.Stop();
}
BENCHMARK(BM_RankingOpenToPage)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/replay/ReplayPath.h"
#include "sim/replay/ReplayJson.h"

namespace {

// A five-minute run: 1,650 samples, the size a long race uploads.
std::vector<game::ReplayData> LongRun() {
  std::vector<game::ReplayData> run;
  for (int i = 1; i <= 1650; ++i) {
    const float t = i * 0.1833f;
    run.push_back(
        {t, i * 11, {12.5f + 0.37f * i, 0.0f, -8.25f + 0.11f * i}, std::fmod(i * 7.3f, 360.0f), (i % 3) * 4});
  }
  return run;
}

void BM_WriteReplayJson(benchmark::State& state) {
  const auto run = LongRun();
  for (auto _ : state) benchmark::DoNotOptimize(game::ReplayJson::Write(run));
}
BENCHMARK(BM_WriteReplayJson)->Unit(benchmark::kMicrosecond);

void BM_ReadReplayJson(benchmark::State& state) {
  const std::string text = game::ReplayJson::Write(LongRun());
  for (auto _ : state) benchmark::DoNotOptimize(game::ReplayJson::Read(text));
}
BENCHMARK(BM_ReadReplayJson)->Unit(benchmark::kMicrosecond);

// The same work through a general JSON library, for comparison in the same run.
void BM_WriteWithGeneralJson(benchmark::State& state) {
  const auto run = LongRun();
  for (auto _ : state) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& s : run) {
      array.push_back({{"time", static_cast<double>(s.time)},
                       {"frame", s.frame},
                       {"pos", {{"x", static_cast<double>(s.pos.x)}, {"y", s.pos.y}, {"z", s.pos.z}}},
                       {"angleY", s.angleY},
                       {"status", s.status}});
    }
    benchmark::DoNotOptimize(array.dump());
  }
}
BENCHMARK(BM_WriteWithGeneralJson)->Unit(benchmark::kMicrosecond);

void BM_ReadWithGeneralJson(benchmark::State& state) {
  const std::string text = game::ReplayJson::Write(LongRun());
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text);
    std::vector<game::ReplayData> run;
    run.reserve(parsed.size());
    for (const auto& o : parsed) {
      run.push_back({o["time"].get<float>(),
                     o["frame"].get<int>(),
                     {o["pos"]["x"].get<float>(), o["pos"]["y"].get<float>(), o["pos"]["z"].get<float>()},
                     o["angleY"].get<float>(),
                     o["status"].get<int>()});
    }
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_ReadWithGeneralJson)->Unit(benchmark::kMicrosecond);

// One ghost query per rendered frame over a whole race, as playback does it.
void BM_GhostQuery(benchmark::State& state) {
  const auto run = LongRun();
  const float end = run.back().time;
  game::ReplayPath path;
  path.Set(run);
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    if (t > end) {
      state.PauseTiming();
      path = game::ReplayPath();
      path.Set(run);
      t = 0.0f;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(path.Sample(t));
  }
}
BENCHMARK(BM_GhostQuery);

}  // namespace

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += engine::Time::deltaTime() * 90.0f; }
  void FixedUpdate() override { angle *= 0.999f; }
};

engine::Sequence Pulse(int* ticks) {
  while (true) {
    co_await engine::Wait(0.05f);
    ++*ticks;
    co_await engine::NextFrame();
  }
}

// One frame of the runtime with N live components (spread over objects in a shallow hierarchy) and
// N/10 running sequences.
void BM_Frame(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  engine::Engine engine;
  int ticks = 0;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < components; ++i) {
    auto* parent = engine::GameObject::Create("group");
    auto* child = engine::GameObject::Create("child", parent);
    spinners.push_back(child->AddComponent<Spinner>());
  }
  for (int i = 0; i < components / 10; ++i) spinners[static_cast<size_t>(i)]->StartSequence(Pulse(&ticks));
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
  }
  state.counters["per_component_ns"] =
      benchmark::Counter(static_cast<double>(components),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

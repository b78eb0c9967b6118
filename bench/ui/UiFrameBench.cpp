#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/NullUIRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

// 30 views of 500 elements in all (panels, sliced buttons, labels): one frame's layout and draw list.
static void BM_LayoutAndDrawList30Views500Elements(benchmark::State& state) {
  engine::Engine engine;
  engine::NullUIRenderer renderer;
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  auto* root = rootObject->AddComponent<engine::UIRoot>();
  root->SetScreenSize({1920, 1080});
  root->SetRenderer(&renderer);
  int elements = 0;
  for (int v = 0; v < 30; ++v) {
    engine::GameObject* view = engine::GameObject::Create("View" + std::to_string(v), rootObject);
    view->AddComponent<engine::RectTransform>()->Stretch();
    view->AddComponent<engine::Canvas>()->sortingOrder = v * 10;
    for (int e = 0; e < 17 && elements < 500; ++e, ++elements) {
      engine::GameObject* el = engine::GameObject::Create("E", view);
      auto* rt = el->AddComponent<engine::RectTransform>();
      rt->anchoredPosition = {static_cast<float>(e * 40 - 300), static_cast<float>(v * 20 - 300)};
      rt->sizeDelta = {300, 80};
      if (e % 3 == 0) {
        el->AddComponent<engine::Text>()->setText("Label " + std::to_string(e) + " ラベル");
      } else {
        auto* image = el->AddComponent<engine::Image>();
        image->sprite = engine::Shapes::RoundedRect(24);
        image->type = engine::Image::Type::Sliced;
      }
    }
  }
  root->Rebuild();  // first frame rasterises the labels
  long rasterBefore = engine::Text::rasterizeCount();
  for (auto _ : state) {
    root->Rebuild();
    benchmark::DoNotOptimize(root->drawList().quads.data());
  }
  state.counters["elements"] = elements;
  state.counters["quads"] = static_cast<double>(root->drawList().quads.size());
  state.counters["rasterisations_in_loop"] =
      static_cast<double>(engine::Text::rasterizeCount() - rasterBefore);
  engine::UIRenderer::SetCurrent(nullptr);
}
BENCHMARK(BM_LayoutAndDrawList30Views500Elements)->Unit(benchmark::kMicrosecond);

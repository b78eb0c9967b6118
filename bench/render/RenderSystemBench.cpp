#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"

namespace {

// A course-sized scene: a field of 3,000 grass cells drawn instanced, and 50 ordinary meshes (mowers,
// flags, fences, trees) under a race camera. The null backend draws nothing, so this is the CPU cost of
// collecting the scene into a draw list each frame.
struct CourseScene {
  explicit CourseScene(int cellsCutPerFrame) : cutPerFrame(cellsCutPerFrame) {
    GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform().setPosition({30, 8.4f, -8});
    cameraObject->transform().setEulerAngles({36.2f, 0, 0});
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();

    cells = engine::GameObject::Create("Field")->AddComponent<engine::InstancedMeshRenderer>();
    cells->mesh = engine::MeshBuilder::Box({1, 0.2f, 1}, {0.3f, 0.7f, 0.2f, 1});
    for (int z = 0; z < 50; ++z) {
      for (int x = 0; x < 60; ++x) cells->AddInstance(glm::translate(glm::mat4(1.0f), {x, 0, z}));
    }
    const engine::MeshPtr meshes[] = {
        engine::MeshBuilder::Box({1, 1, 1}), engine::MeshBuilder::Cylinder(0.3f, 2, 8),
        engine::MeshBuilder::Cone(0.8f, 2, 8), engine::MeshBuilder::Sphere(0.5f, 4, 8)};
    auto paint = std::make_shared<engine::Material>();
    for (int i = 0; i < 50; ++i) {
      GameObject* prop = engine::GameObject::Create("Prop");
      prop->transform().setPosition({(i * 7) % 60, 1, (i * 13) % 50});
      prop->AddComponent<engine::MeshRenderer>(meshes[i % 4], paint);
    }
  }

  using GameObject = engine::GameObject;
  engine::Engine engine;
  engine::NullBackend backend;
  engine::RenderSystem render{backend};
  engine::InstancedMeshRenderer* cells = nullptr;
  int cutPerFrame;
  int next = 0;

  void Frame() {
    for (int i = 0; i < cutPerFrame; ++i) {
      cells->SetInstanceColor(next, {0.6f, 0.7f, 0.3f, 1});
      next = (next + 1) % cells->instanceCount();
    }
    render.Render();
  }
};

void BM_RenderFrame(benchmark::State& state) {
  CourseScene scene(static_cast<int>(state.range(0)));
  scene.Frame();  // warm the lists up to their steady size
  for (auto _ : state) {
    scene.Frame();
    benchmark::DoNotOptimize(scene.render.lastFrame().items.data());
  }
  state.counters["items"] = static_cast<double>(scene.render.lastFrame().items.size());
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "apps/mowrace/GameApp.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameBoot.h"

namespace app {
namespace {

constexpr float kHeadlessFrameStep = 1.0f / 60.0f;

// The base scene "Mower": boot, main camera and the UI root live here for the whole run.
game::GameBoot* BuildBaseScene() {
  auto* camera = engine::GameObject::Create("Main Camera");
  camera->setTag("MainCamera");
  engine::GameObject::Create("RootUI");
  return engine::GameObject::Create("GameBoot")->AddComponent<game::GameBoot>();
}

}  // namespace

int RunGame(const Options& options) {
  engine::Engine engine;
  game::GameBoot* boot = BuildBaseScene();
  boot->SetSteps({});

  if (!options.headless) {
    std::fprintf(stderr, "mowrace: the windowed game is not available in this build; use --headless\n");
    return 1;
  }
  const int frames = options.frames.value_or(600);
  for (int i = 0; i < frames; ++i) engine.Frame(kHeadlessFrameStep);
  return 0;
}

}  // namespace app

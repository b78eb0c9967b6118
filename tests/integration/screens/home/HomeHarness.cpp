#include "tests/integration/screens/home/HomeHarness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/screens/home/HomeScene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

HomeHarness::HomeHarness(bool windowed, int width, int height) {
  profile_ = MakeTempDir("home");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = windowed;
  config.width = width;
  config.height = height;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
}

HomeHarness::~HomeHarness() {
  runtime_.reset();
  engine_.reset();
  platform::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(profile_, ec);
}

void HomeHarness::Boot(std::function<void()> beforeHome) {
  runtime_->Boot([beforeHome] {
    if (beforeHome) beforeHome();
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Home), false);
  });
  RunUntil([this] { return scene() != nullptr && game::GameSceneManager::Instance()->ready(); }, 300);
  // Buttons take no press in the first second of a run.
  Frames(70);
}

void HomeHarness::EnterHomeAgain() {
  auto before = scene();
  game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Home), false);
  RunUntil([&] { return scene() != before && game::GameSceneManager::Instance()->ready(); }, 300);
  Frames(2);
}

bool HomeHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

std::shared_ptr<game::HomeScene> HomeHarness::scene() const {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager ? std::dynamic_pointer_cast<game::HomeScene>(manager->currentScene) : nullptr;
}

game::GlobalMenuView* HomeHarness::menu() const {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager ? manager->globalMenuView() : nullptr;
}

void HomeHarness::Tap(const engine::GameObject* object) {
  // A button shown just now has no place on screen until the next layout.
  Frame();
  const auto* rt = object->GetComponent<engine::RectTransform>();
  const engine::PixelRect r = rt->screenRect();
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  PointerDown(x, y);
  Frame();
  PointerUp(x, y);
  Frames(3);
}

void HomeHarness::PointerDown(float x, float y) {
  engine::EventSystem::Find()->PointerDown(engine::EventSystem::kMousePointerId, {x, y});
}
void HomeHarness::PointerMove(float x, float y) {
  engine::EventSystem::Find()->PointerMove(engine::EventSystem::kMousePointerId, {x, y});
}
void HomeHarness::PointerUp(float x, float y) {
  engine::EventSystem::Find()->PointerUp(engine::EventSystem::kMousePointerId, {x, y});
}

}  // namespace mowrace::test

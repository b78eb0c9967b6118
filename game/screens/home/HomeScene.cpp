#include "game/screens/home/HomeScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/events/UploadDataEvent.h"
#include "game/looks/LowPoly.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/screens/home/ModelView.h"
#include "game/services/Utility.h"

namespace game {

HomeScene::HomeScene() : BaseScene(SceneType::Home) {}

engine::Sequence HomeScene::OnBeforeEnter() {
  engine::Camera* camera = engine::Camera::main();
  Utility::SetHomeCamera(camera);
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager != nullptr) {
    tickerView = manager->tickerView();
    if (TickerView* ticker = tickerView.get()) {
      ticker->Show();
      if (ticker->ticker != nullptr) {
        ticker->ticker->Cancel();
        ticker->ticker->Clear();
      }
    }
    globalMenuView = manager->globalMenuView();
    if (GlobalMenuView* menu = globalMenuView.get()) {
      menu->Show();
      menu->SetGarageMode();
    }
  }
  if (!mower) mower = GetMower();
  BuildGarage();

  UIViewManager& views = UIViewManager::Instance();
  backgroundView = views.AddView<BackgroundView>(UIViewName::backgroundView, true);
  if (BackgroundView* bg = backgroundView.get()) {
    auto garageSprite = engine::Resources::Load<engine::Sprite>(GARAGE_SPRITE);
    // A copy: the view may change its own sprite without touching the cached picture.
    bg->Init(camera, garageSprite ? std::make_shared<engine::Sprite>(*garageSprite) : nullptr);
  }
  modelView = views.AddView<ModelView>(UIViewName::modelView, true);
  if (ModelView* view = modelView.get()) view->Init(camera, mower.get());

  if (auto* sound = SoundManager::Instance()) sound->BGM().Play(BGM::BGM_01, 1.0f, true);

  GameEventManager& events = GameEventManager::Instance();
  events.Add(std::make_shared<UploadDataEvent>(GameEventSceneType::Home, nullptr));
  events.Execute(GameEventSceneType::Home);
  co_return;
}

engine::Sequence HomeScene::OnEnter() {
  InitTickerMessage();
  co_await engine::NextFrame();
}

engine::Sequence HomeScene::OnExit() {
  GameEventManager::Instance().Execute(GameEventSceneType::None);
  co_return;
}

engine::Sequence HomeScene::OnAfterExit() {
  if (engine::GameObject* shown = mower.get()) engine::Destroy(shown);
  mower.reset();
  if (engine::GameObject* room = garage.get()) engine::Destroy(room);
  garage.reset();
  UIViewManager& views = UIViewManager::Instance();
  views.RemoveView(modelView.get());
  views.RemoveView(backgroundView.get());
  // Not managed: it is only unregistered and lives on.
  views.RemoveView(globalMenuView.get());
  co_return;
}

engine::GameObject* HomeScene::GetMower() {
  engine::GameObject* object = engine::Resources::Instantiate(MOWER_ASSET);
  if (object == nullptr) return nullptr;
  object->transform().setPosition(glm::vec3(0.0f));
  object->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (LawnMower* lawnMower = object->GetComponent<LawnMower>()) {
    MowerRig* rig = MowerRig::Of(*lawnMower);
    rig->CreateModel("");
    rig->AddDecoration("");
    rig->Attach(GamePlayerPrefs::GetCurrentAttachment());
  }
  return object;
}

void HomeScene::InitTickerMessage() {
  TickerView* view = tickerView.get();
  if (view == nullptr || view->ticker == nullptr) return;
  Ticker& ticker = *view->ticker;
  ticker.Cancel();
  ticker.Clear();
  for (const char* key : {"home_ticker_0002", "home_ticker_0003", "common_ticker_0003"})
    ticker.Add(Localize(key));
  ticker.Shuffle();
}

void HomeScene::BuildGarage() {
  if (garage) return;
  engine::GameObject* room = engine::GameObject::Create("Garage");
  // The turntable the mower stands on: a steel plinth with a rubber top and a yellow rim line.
  LowPoly::AddPart(room, "Plinth",
                   engine::MeshBuilder::Cylinder(1.25f, 0.06f, 40, {0.36f, 0.38f, 0.40f, 1.0f}),
                   {0.0f, -0.05f, 0.0f});
  LowPoly::AddPart(room, "Rim", engine::MeshBuilder::Cylinder(1.16f, 0.02f, 40, {0.98f, 0.77f, 0.19f, 1.0f}),
                   {0.0f, -0.015f, 0.0f});
  LowPoly::AddPart(room, "Top", engine::MeshBuilder::Cylinder(1.08f, 0.03f, 40, {0.22f, 0.24f, 0.25f, 1.0f}),
                   {0.0f, -0.01f, 0.0f});
  engine::GameObject* sun = engine::GameObject::Create("GarageLight", room);
  sun->transform().setEulerAngles({48.0f, -35.0f, 0.0f});
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.05f;
  garage = room;
}

}  // namespace game

#include "game/race/RaceScene.h"

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneLoader.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeView.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/core/SceneFactory.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/course/Stage.h"
#include "game/looks/CourseLook.h"
#include "game/race/MowerRig.h"
#include "game/race/RaceAssembler.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceView.h"
#include "game/services/Utility.h"
#include "game/ghost/ReplayMower.h"

namespace game {

std::function<void()> RaceScene::onLeave;


RaceScene::RaceScene() : BaseScene(SceneType::Race) {}

void RaceScene::Setup(RaceData data) {
  raceData = std::move(data);
  RaceAssembler::ResolveCourse(raceData);
}

void RaceScene::StartCountDown(double startTime) {
  if (Main* m = main.get()) m->StartCountDown(raceData.isVS, startTime);
}

engine::Sequence RaceScene::OnBeforeEnter() {
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager != nullptr) {
    if (TickerView* ticker = manager->tickerView()) {
      if (ticker->ticker != nullptr) {
        ticker->ticker->Clear();
        ticker->ticker->Cancel();
      }
      ticker->Hide();
    }
    globalMenuView = manager->globalMenuView();
    if (GlobalMenuView* menu = globalMenuView.get()) menu->Hide();
  }
  Utility::SetRaceCamera(engine::Camera::main());

  // Awaited values are named: this compiler destroys temporaries of a co_await expression twice.
  engine::Sequence load = SceneLoader::LoadAsync(raceData.trackSceneName, engine::LoadSceneMode::Additive);
  co_await load;
  engine::Scene* course = engine::SceneManager::GetSceneByName(raceData.trackSceneName);
  lawnMower.reset();
  replayMower.reset();
  if (course == nullptr) {
    loadFailed = true;
    co_return;
  }
  std::string error;
  std::optional<RaceParts> parts = RaceAssembler::Assemble(*course, raceData, RaceAssembler::Options{}, &error);
  if (!parts) {
    loadFailed = true;
    std::fprintf(stderr, "mowrace: %s\n", error.c_str());
    co_return;
  }
  main = parts->main;
  lawnMower = parts->mower;
  replayMower = parts->ghost;
  raceView = parts->raceView;
  raceResultPerformanceView = parts->banner;
  wipeView = parts->wipe;

  std::weak_ptr<RaceScene> self = weak_from_this();
  const int uiType = raceData.courseData ? raceData.courseData->uiType : 0;
  // A cut-all race has one clock, the time left, shown as a one-lap race shows its time.
  const int clocks = main->gameType == Main::GameType::CutAll ? 1 : raceData.GetLapCount();
  if (RaceView* view = raceView.get())
    view->Init(uiType, clocks, lawnMower.get(), [self] {
      if (auto scene = self.lock()) scene->Pause();
    });
  isFinishSetup = false;
  main->Init(raceData, [self] {
    if (auto scene = self.lock()) scene->isFinishSetup = true;
  });
}

engine::Sequence RaceScene::OnEnter() {
  GameEventManager::Instance().Execute(GameEventSceneType::Race);
  auto setUp = engine::WaitUntil([this] { return isFinishSetup || loadFailed || !main; });
  co_await setUp;
  StartCountDown(0.0);
  co_await engine::NextFrame();
}

engine::Sequence RaceScene::OnExit() {
  engine::Time::setTimeScale(1.0f);
  co_return;
}

engine::Sequence RaceScene::OnAfterExit() {
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Scene& base = engine::SceneManager::BaseScene();
    const auto roots = base.GetRootGameObjects();
    if (!roots.empty()) {
      camera->transform().SetParent(&roots.front()->transform(), true);
      camera->transform().SetParent(nullptr, true);
    }
  }
  if (LawnMower* mower = lawnMower.get()) engine::Destroy(mower->gameObject());
  if (ReplayMower* ghost = replayMower.get()) engine::Destroy(ghost->gameObject());
  engine::Sequence unload = SceneLoader::UnloadAsync(raceData.trackSceneName);
  co_await unload;
  if (GameSceneManager* manager = GameSceneManager::Instance())
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateCoin();
  if (engine::GameObject* cameraObject = engine::FindGameObjectWithTag("MainCamera"))
    cameraObject->SetActive(true);
}

void RaceScene::Pause() {
  engine::Time::setTimeScale(0.0f);
  pauseView = UIViewManager::Instance().AddView<RacePauseView>(UIViewName::racePauseView, true);
  RacePauseView* view = pauseView.get();
  if (view == nullptr) return;
  std::weak_ptr<RaceScene> self = weak_from_this();
  view->Init(
      raceData,
      [self] {
        if (auto scene = self.lock()) scene->Resume();
      },
      [self] {
        if (auto scene = self.lock()) scene->Retry();
      },
      [self] {
        if (auto scene = self.lock()) scene->Exit();
      });
}

void RaceScene::Resume() {
  if (RacePauseView* view = pauseView.get()) UIViewManager::Instance().RemoveView(view);
  pauseView.reset();
  engine::Time::setTimeScale(1.0f);
}

void RaceScene::Retry() {
  auto next = std::make_shared<RaceScene>();
  next->Setup(raceData);
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(next, true);
  engine::Time::setTimeScale(1.0f);
}

void RaceScene::Exit() {
  engine::Time::setTimeScale(1.0f);
  GoBack(raceData);
}

bool RaceScene::GoBack(const RaceData& race) {
  // Online races go back to the room's lobby, one-way courses home, the others to the course list;
  // when that scene is not in this build, the nearest one that is, and with none the race's starter
  // decides (onLeave).
  std::vector<SceneType> order;
  if (race.isVS) order.push_back(SceneType::VSRoom);
  if (race.IsOneWay()) {
    order.insert(order.end(), {SceneType::Home, SceneType::Course});
  } else {
    order.insert(order.end(), {SceneType::Course, SceneType::Home});
  }
  for (SceneType type : order) {
    std::shared_ptr<BaseScene> next = SceneFactory::Create(type);
    if (next == nullptr) continue;
    if (GameSceneManager* manager = GameSceneManager::Instance()) {
      manager->ChangeScene(next, false);
      return true;
    }
  }
  std::fprintf(stderr, "mowrace: no scene to go back to after the race\n");
  if (onLeave) onLeave();
  return false;
}

}  // namespace game

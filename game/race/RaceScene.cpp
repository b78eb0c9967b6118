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
#include "game/core/SceneFactory.h"
#include "game/core/SceneLoader.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeView.h"
#include "game/core/sound/SoundManager.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayMower.h"
#include "game/looks/CourseLook.h"
#include "game/mower/LawnMower.h"
#include "game/online/VSRaceManager.h"
#include "game/race/Main.h"
#include "game/race/MowerRig.h"
#include "game/race/Point.h"
#include "game/race/RaceAssembler.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceView.h"
#include "game/services/AnalysticUtility.h"
#include "game/services/Utility.h"

namespace game {

std::function<void()> RaceScene::onLeave;
std::string RaceScene::onlineNotice;

RaceScene::RaceScene() : BaseScene(SceneType::Race) {}

// Must run before the scene is entered: the track name to load and the course record are both read
// from this data.
void RaceScene::Setup(RaceData data) {
  raceData = std::move(data);
  RaceAssembler::ResolveCourse(raceData);
}

void RaceScene::StartCountDown(double startTime) {
  // The host's start may arrive while this side is still building the course; it is kept until then.
  if (raceData.isVS && !isFinishSetup) {
    vsStartPending_ = true;
    vsStartTime_ = startTime;
    return;
  }
  if (Main* m = main.get()) m->StartCountDown(raceData.isVS, startTime);
}

void RaceScene::OnConnectLost() {
  LeaveOnline("vs_connect_lost");
}

void RaceScene::LeaveOnline(const char* noticeKey) {
  if (leaving_) return;
  // A race that already has its result ends on its own; only an unfinished one is cut short.
  if (Main* m = main.get(); m != nullptr && m->vsResult() >= 0) return;
  leaving_ = true;
  if (noticeKey != nullptr) onlineNotice = noticeKey;
  Exit();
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
  std::weak_ptr<RaceScene> self = weak_from_this();
  VSRaceManager* vs = raceData.isVS ? VSRaceManager::Instance() : nullptr;
  if (vs != nullptr) {
    startTimeToken_ = vs->onChangeStartTime.Subscribe([self](double t) {
      if (auto scene = self.lock()) scene->StartCountDown(t);
    });
    connectFailToken_ = vs->RegisterEventOnConnectFail([self] {
      if (auto scene = self.lock()) scene->OnConnectLost();
    });
    // The opponent's copy wears the body and the attachment its owner registered.
    vs->dressOtherMower = [](LawnMower& other, int attachmentId) {
      MowerRig* rig = MowerRig::Of(other);
      rig->CreateModel("");
      rig->AddDecoration("");
      if (attachmentId != VSRaceManager::NO_ATTACHMENT) rig->Attach(attachmentId);
    };
  }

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
  const int courseId = raceData.courseData ? raceData.courseData->courseId : 0;
  if (raceData.isVS)
    AnalysticUtility::RunVS(courseId);
  else
    AnalysticUtility::RunTimeAttack(courseId);
  std::string error;
  std::optional<RaceParts> parts =
      RaceAssembler::Assemble(*course, raceData, RaceAssembler::Options{}, &error);
  if (!parts) {
    loadFailed = true;
    std::fprintf(stderr, "mowrace: %s\n", error.c_str());
    // Online there is a way back: the lobby.
    if (raceData.isVS) LeaveOnline("vs_connect_lost");
    co_return;
  }
  main = parts->main;
  lawnMower = parts->mower;
  replayMower = parts->ghost;
  raceView = parts->raceView;
  raceResultPerformanceView = parts->banner;
  wipeView = parts->wipe;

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
  // The race has its own music; the menus' track comes back with the course list.
  if (SoundManager* sound = SoundManager::Instance(); sound != nullptr && !loadFailed)
    sound->BGM().Play(BGM::BGM_02, 1.0f, true);
  if (!raceData.isVS) {
    StartCountDown(0.0);
    co_await engine::NextFrame();
    co_return;
  }
  VSRaceManager* vs = VSRaceManager::Instance();
  Main* m = main.get();
  if (vs == nullptr || m == nullptr || m->stage == nullptr || loadFailed) co_return;
  vs->SetupOtherMowerList(raceData.lawnMowerData, *m->stage, GamePlayerPrefs::GetDisplayMessage());
  // Every player asks; only the host's call sends, and the start comes back to everyone.
  vs->SendStartTime();
  if (vsStartPending_) {
    vsStartPending_ = false;
    m->StartCountDown(true, vsStartTime_);
  }
  co_await engine::NextFrame();
  // A start that never comes (the host gone before it sent one) does not hold the race forever.
  auto started = engine::WaitUntil([this, waited = 0.0f]() mutable {
    waited += engine::Time::unscaledDeltaTime();
    const Main* c = main.get();
    return c == nullptr || c->vsStartKnown() || leaving_ || waited >= VS_START_WAIT;
  });
  co_await started;
  if (Main* c = main.get(); c != nullptr && !c->vsStartKnown() && !leaving_) LeaveOnline("vs_connect_lost");
}

engine::Sequence RaceScene::OnExit() {
  if (VSRaceManager* vs = raceData.isVS ? VSRaceManager::Instance() : nullptr) {
    if (startTimeToken_ != 0) vs->onChangeStartTime.Unsubscribe(startTimeToken_);
    if (connectFailToken_ != 0) vs->UnregisterEventOnConnectFail(connectFailToken_);
    startTimeToken_ = connectFailToken_ = 0;
  }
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
  if (raceData.isVS)
    if (VSRaceManager* vs = VSRaceManager::Instance()) vs->LeaveRoom();
  engine::Sequence unload = SceneLoader::UnloadAsync(raceData.trackSceneName);
  co_await unload;
  if (GameSceneManager* manager = GameSceneManager::Instance())
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateCoin();
  if (engine::GameObject* cameraObject = engine::FindGameObjectWithTag("MainCamera"))
    cameraObject->SetActive(true);
}

void RaceScene::Pause() {
  // An online race runs on the shared clock for both players: its pause dialog only offers the exit and
  // never stops the race.
  if (!raceData.isVS) engine::Time::setTimeScale(0.0f);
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

// Starts over with a fresh scene object instead of resetting this one. Setup takes the data by
// value, so the new scene owns its copy and this one stays intact while it is being left.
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

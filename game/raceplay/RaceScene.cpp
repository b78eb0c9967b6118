/*
 * Carries a race through the scene life cycle. OnBeforeEnter loads the course on top of the
 * running scene, creates both mowers, connects them with the views and hands over to
 * RaceController; OnEnter waits for its callback and starts the count-down. Pause stops time, and
 * Resume, Retry or Exit lead out of it. OnAfterExit rescues the camera before the course is
 * unloaded.
 */
#include "game/raceplay/RaceScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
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
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/Stage.h"
#include "game/raceplay/CourseLook.h"
#include "game/raceplay/MowerRig.h"
#include "game/raceplay/RaceController.h"
#include "game/raceplay/RacePauseView.h"
#include "game/raceplay/RaceResultPerformanceView.h"
#include "game/raceplay/RaceView.h"
#include "game/raceplay/Utility.h"
#include "game/replay/ReplayMower.h"

namespace game {

// These hooks are empty until someone assigns them, and Exit tests each before calling it.
RaceScene::SceneFactory RaceScene::courseSceneFactory;
RaceScene::SceneFactory RaceScene::homeSceneFactory;
std::function<void()> RaceScene::onLeave;

namespace {

// Looks at root objects only and stops at the first with the name, so a later namesake is not
// tried even if the first lacks the component.
template <typename T>
T* RootComponent(engine::Scene& scene, std::string_view name) {
  for (engine::GameObject* root : scene.GetRootGameObjects())
    if (root->name() == name) return root->GetComponent<T>();
  return nullptr;
}

// Instantiated objects carry the suffix: "LawnMower(Clone)" becomes "LawnMower", so that they can
// be found by their plain name.
void StripClone(engine::GameObject* object) {
  std::string name = object->name();
  for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)"))
    name.erase(at, 7);
  object->setName(name);
}

}  // namespace

RaceScene::RaceScene() : BaseScene(SceneType::Race) {}

// Call this before the scene is entered, since loading relies on the track name. A matching table
// entry replaces the course record passed in.
void RaceScene::Setup(RaceData data) {
  raceData = std::move(data);
  // A course the table does not know (a developer's test course) keeps the record it came with.
  if (const CourseData* course =
          DataManager::Instance().courseDataTable.GetByTrackName(raceData.trackSceneName))
    raceData.courseData = course;
}

void RaceScene::StartCountDown(double startTime) {
  if (RaceController* c = controller.get()) c->StartCountDown(raceData.isVS, startTime);
}

// The order matters throughout: the course must be loaded before its components are looked up, and
// everything the controller reads must be connected before its Init.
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
  if (course == nullptr) co_return;
  main = RootComponent<Main>(*course, "Main");
  Stage* stage = RootComponent<Stage>(*course, "Stage");
  Point* point = RootComponent<Point>(*course, "Point");
  lawnMower.reset();
  replayMower.reset();
  // Leaving before the controller is assigned lets OnEnter continue, as its wait also ends when
  // there is no controller.
  if (!main || stage == nullptr || point == nullptr) co_return;
  controller = RaceController::Of(*main);
  CourseLook::Dress(*stage, point, raceData.courseData ? raceData.courseData->rotation.y : 0.0f);

  // The mowers belong to the course scene, so they go with it when it is unloaded.
  engine::Scene* previousActive = engine::SceneManager::ActiveScene();
  // New objects go into the active scene, so the course is made active just for the two mowers and
  // the former scene is restored before the views are created.
  engine::SceneManager::SetActiveScene(course);
  engine::GameObject* mowerObject = engine::Resources::Instantiate("Machines/LawnMower");
  engine::GameObject* ghostObject = engine::Resources::Instantiate("Machines/ReplayMower");
  engine::SceneManager::SetActiveScene(previousActive);
  if (mowerObject == nullptr || ghostObject == nullptr) co_return;
  StripClone(mowerObject);
  StripClone(ghostObject);
  lawnMower = mowerObject->GetComponent<LawnMower>();
  replayMower = ghostObject->GetComponent<ReplayMower>();
  ReplayMower* ghost = replayMower.get();
  ghost->CreateModel("");
  ghost->AddDecoration("");
  ghost->Setup(GamePlayerPrefs::GetDisplayMessage());
  // Handed over ahead of Init, which places the ghost at the start.
  controller->SetReplayMover(ghost);
  MowerRig* rig = MowerRig::Of(*lawnMower);
  rig->CreateModel("");
  rig->AddDecoration("");

  lawnMower->main = main;
  lawnMower->stage = stage;
  rig->SetupCamera();

  const int lapCount = raceData.GetLapCount();
  UIViewManager& views = UIViewManager::Instance();
  raceView = views.AddView<RaceView>(UIViewName::raceView, true);
  // The course set in Utility takes precedence over the race's own record, and 0 is used when
  // neither exists.
  const int uiType = Utility::courseData ? Utility::courseData->uiType
                                         : (raceData.courseData ? raceData.courseData->uiType : 0);
  // The callbacks below hold the scene weakly: stored in views and in the controller, they must
  // neither keep it alive nor call into it once it is gone.
  std::weak_ptr<RaceScene> self = weak_from_this();
  if (RaceView* view = raceView.get())
    view->Init(uiType, lapCount, lawnMower.get(), [self] {
      if (auto scene = self.lock()) scene->Pause();
    });
  raceResultPerformanceView =
      views.AddView<RaceResultPerformanceView>(UIViewName::raceResultPerformanceView, true);
  // Stays hidden until the time attack ending shows it.
  if (RaceResultPerformanceView* banner = raceResultPerformanceView.get()) banner->Hide();
  wipeView = views.AddView<WipeView>(UIViewName::wipeView, true);
  if (WipeView* wipe = wipeView.get()) {
    wipe->Init(engine::Camera::main(), lawnMower->gameObject(), nullptr);
    wipe->Hide();
  }
  // The views and the mower have to be assigned before Init, which resets the race texts and sets
  // up the mower through these references.
  controller->raceView = raceView;
  controller->raceResultPerformanceView = raceResultPerformanceView;
  main->mower = lawnMower;
  // Cleared before Init, so that a set-up reported by the callback cannot be wiped out afterwards.
  isFinishSetup = false;
  controller->Init(raceData, [self] {
    if (auto scene = self.lock()) scene->isFinishSetup = true;
  });
  point->mower = lawnMower;
}

engine::Sequence RaceScene::OnEnter() {
  // Events queued for the race would run here; the event queue is not part of this build yet.
  auto setUp = engine::WaitUntil([this] { return isFinishSetup || !controller; });
  // Starting earlier would run the count-down over a field that is still being built.
  co_await setUp;
  StartCountDown(0.0);
  co_await engine::NextFrame();
}

engine::Sequence RaceScene::OnExit() {
  // A race left from the pause screen still has time stopped, and the next scene would inherit
  // that.
  engine::Time::setTimeScale(1.0f);
  co_return;
}

engine::Sequence RaceScene::OnAfterExit() {
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Scene& base = engine::SceneManager::BaseScene();
    const auto roots = base.GetRootGameObjects();
    if (!roots.empty()) {
      // Parenting the camera to a base scene root moves it into that scene, and releasing it makes
      // it a root there with its world pose kept. Otherwise it could be lost with the mower or the
      // course.
      camera->transform().SetParent(&roots.front()->transform(), true);
      camera->transform().SetParent(nullptr, true);
    }
  }
  if (LawnMower* mower = lawnMower.get()) engine::Destroy(mower->gameObject());
  if (ReplayMower* ghost = replayMower.get()) engine::Destroy(ghost->gameObject());
  engine::Sequence unload = SceneLoader::UnloadAsync(raceData.trackSceneName);
  co_await unload;
  if (engine::GameObject* cameraObject = engine::FindGameObjectWithTag("MainCamera"))
    cameraObject->SetActive(true);
}

// Stops scaled time first and then opens the pause view, whose three callbacks are the ways on:
// resume, retry and exit.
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

// Also works when no pause view is open; it then only restores the time scale.
void RaceScene::Resume() {
  if (RacePauseView* view = pauseView.get()) UIViewManager::Instance().RemoveView(view);
  pauseView.reset();
  engine::Time::setTimeScale(1.0f);
}

// Starts over with a new scene object and the same race data rather than resetting this one, so no
// state of the old race carries over.
void RaceScene::Retry() {
  auto next = std::make_shared<RaceScene>();
  next->Setup(raceData);
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(next, true);
  engine::Time::setTimeScale(1.0f);
}

// A one-way race returns through the home factory, others through the course factory. An unset
// factory and one that returns null are treated alike.
void RaceScene::Exit() {
  const SceneFactory& factory = raceData.IsOneWay() ? homeSceneFactory : courseSceneFactory;
  std::shared_ptr<BaseScene> next = factory ? factory(raceData) : nullptr;
  if (next == nullptr) {
    // Nowhere to go back to in this build: the time scale comes back and whoever started the race decides.
    engine::Time::setTimeScale(1.0f);
    if (onLeave) onLeave();
    return;
  }
  // The time scale is not touched on this path, because OnExit restores it during the change.
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(next, false);
}

}  // namespace game

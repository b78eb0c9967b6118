#include "game/screens/watch/WatchScene.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/SceneLoader.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/race/RaceAssembler.h"
#include "game/screens/ranking/ChallengeRace.h"
#include "game/screens/watch/WatchView.h"
#include "game/services/Utility.h"

namespace game {

WatchScene::WatchScene() : BaseScene(SceneType::Watch) {}

void WatchScene::Setup(WatchedRun run) {
  run_ = std::move(run);
  raceData = RaceData();
  raceData.trackSceneName = run_.trackSceneName;
  raceData.ghostUserId = run_.userId;
  raceData.ghostUserName = run_.userName;
  RaceAssembler::ResolveCourse(raceData);
  playback.Set(run_.samples);
}

void WatchScene::SetCameraMode(CameraMode mode) {
  if (mode == CameraMode::Orbit && cameraMode != CameraMode::Orbit) orbit.StartBehind(playback.Pose().angleY);
  cameraMode = mode;
  Show();
}

void WatchScene::Orbit(float yawDegrees, float pitchDegrees) {
  SetCameraMode(CameraMode::Orbit);
  orbit.Orbit(yawDegrees, pitchDegrees);
  Show();
}

void WatchScene::Zoom(float factor) {
  SetCameraMode(CameraMode::Orbit);
  orbit.Zoom(factor);
  Show();
}

void WatchScene::Seek(float t) {
  playback.Seek(t);
  Show();
}

void WatchScene::Show() {
  if (!ready) return;
  const ReplayPath::Pose pose = playback.Pose();
  if (ReplayMower* mower = ghost.get()) {
    engine::Transform& t = mower->transform();
    t.setPosition(pose.position);
    t.setRotation(engine::EulerToQuat({0.0f, pose.angleY, 0.0f}));
    mower->PlayEffect(pose.status);
  }
  if (engine::Camera* camera = engine::Camera::main()) {
    const CameraPose view = cameraMode == CameraMode::Chase ? ChaseCameraPose(pose.position, pose.angleY)
                                                            : orbit.PoseAround(pose.position);
    camera->transform().setPosition(view.position);
    camera->transform().setRotation(view.rotation);
  }
  if (WatchView* view = watchView.get()) view->Refresh(*this);
}

void WatchScene::Update() {
  if (!ready || leaving_) return;
  playback.Advance(engine::Time::deltaTime());
  Show();
}

engine::Sequence WatchScene::OnBeforeEnter() {
  if (GameSceneManager* manager = GameSceneManager::Instance()) {
    if (TickerView* ticker = manager->tickerView()) {
      if (ticker->ticker != nullptr) {
        ticker->ticker->Clear();
        ticker->ticker->Cancel();
      }
      ticker->Hide();
    }
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->Hide();
  }
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->transform().SetParent(nullptr, true);
    Utility::SetRaceCamera(camera);
  }
  // Awaited values are named: this compiler destroys temporaries of a co_await expression twice.
  engine::Sequence load = SceneLoader::LoadAsync(raceData.trackSceneName, engine::LoadSceneMode::Additive);
  co_await load;
  engine::Scene* course = engine::SceneManager::GetSceneByName(raceData.trackSceneName);
  std::string error = "the course scene " + raceData.trackSceneName + " could not be loaded";
  std::optional<RaceParts> parts;
  if (course != nullptr) parts = RaceAssembler::AssembleForWatching(*course, raceData, &error);
  if (!parts || !playback.playable()) {
    loadFailed = true;
    std::fprintf(stderr, "mowrace: watch: %s\n", error.c_str());
    co_return;
  }
  ghost = parts->ghost;
  ReplayMower* mower = ghost.get();
  mower->Attach(run_.attachmentId);
  mower->SetName(run_.userName);
  mower->gameObject()->SetActive(true);
  watchView = UIViewManager::Instance().AddView<WatchView>(WatchView::VIEW_NAME, true);
  if (WatchView* view = watchView.get()) view->Init(weak_from_this());
  ready = true;
  Show();
}

engine::Sequence WatchScene::OnEnter() {
  if (loadFailed) {
    // The run came, but the course it was driven on cannot be built here.
    std::weak_ptr<WatchScene> self = weak_from_this();
    Utility::ShowOkMessage(Localize("watch_error_title"), Localize("watch_error_0003"), [self] {
      if (auto scene = self.lock()) scene->Back();
    });
  }
  co_return;
}

engine::Sequence WatchScene::OnAfterExit() {
  ready = false;
  if (ReplayMower* mower = ghost.get()) engine::Destroy(mower->gameObject());
  ghost.reset();
  engine::Sequence unload = SceneLoader::UnloadAsync(raceData.trackSceneName);
  co_await unload;
  if (GameSceneManager* manager = GameSceneManager::Instance())
    if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateCoin();
}

void WatchScene::RaceGhost() {
  GameSceneManager* manager = GameSceneManager::Instance();
  if (leaving_ || manager == nullptr || !manager->ready()) return;
  leaving_ = true;
  StartChallengeRace(run_.userId, run_.userName, run_.trackSceneName);
}

void WatchScene::Back() {
  GameSceneManager* manager = GameSceneManager::Instance();
  if (leaving_ || manager == nullptr || !manager->ready()) return;
  leaving_ = true;
  // Back where the course is chosen: the course list on the watched course, or home for a one-way event
  // course (the event screen opens from there); the other one when the build lacks it.
  if (raceData.courseData != nullptr && !raceData.IsOneWay()) Utility::courseData = raceData.courseData;
  const SceneType first = raceData.IsOneWay() ? SceneType::Home : SceneType::Course;
  const SceneType second = raceData.IsOneWay() ? SceneType::Course : SceneType::Home;
  for (SceneType type : {first, second}) {
    std::shared_ptr<BaseScene> next = SceneFactory::Create(type);
    if (next == nullptr) continue;
    manager->ChangeScene(next, false);
    return;
  }
  std::fprintf(stderr, "mowrace: watch: no scene to go back to\n");
  leaving_ = false;
}

}  // namespace game

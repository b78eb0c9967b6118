#include "game/core/GameSceneManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/core/FadeView.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/LoadingView.h"
#include "game/core/TickerView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void GameSceneManager::Init() {
  engine::Debug::setLogEnabled(false);
  currentScene.reset();
  UIViewManager& views = UIViewManager::Instance();
  fadeView_ = views.AddView<FadeView>(UIViewName::fadeView, false);
  if (fadeView_) fadeView_->Hide();
  loadingView_ = views.AddView<LoadingView>(UIViewName::loadingView, false);
  if (loadingView_) loadingView_->Hide();
  globalMenuView_ = views.AddView<GlobalMenuView>(UIViewName::globalMenuView, false);
  if (globalMenuView_) {
    globalMenuView_->Init();
    globalMenuView_->Hide();
  }
  tickerView_ = views.AddView<TickerView>(UIViewName::tickerView, false);
  if (tickerView_) {
    tickerView_->Init();
    tickerView_->Hide();
  }
}

void GameSceneManager::ChangeScene(std::shared_ptr<BaseScene> nextScene, bool play) {
  if (!nextScene || !ready_) return;
  // Lowered before the sequence starts, so further calls are ignored until the old scene has been
  // cleaned up.
  ready_ = false;
  StartSequence(ChangeSceneInternal(std::move(nextScene), play, FADE_INTERVAL));
}

engine::Sequence GameSceneManager::ChangeSceneInternal(std::shared_ptr<BaseScene> nextScene, bool play,
                                                       float time) {
  // Held for the whole sequence: a change started from the new scene's entry steps may replace
  // currentScene while this one still runs.
  std::shared_ptr<BaseScene> oldScene = currentScene;
  if (!oldScene) {
    time = 0;
  } else {
    co_await oldScene->OnExit();
    if (fadeView_) co_await fadeView_->FadeOut(time);
    if (play) PlayLoading();
    co_await oldScene->OnAfterExit();
    oldScene->Destroy();
  }
  UIViewManager::Instance().DestroyAll();
  engine::Resources::UnloadUnusedAssets();
  ready_ = true;
  if (engine::GameObject* cameraObject = engine::FindGameObjectWithTag("MainCamera")) {
    if (auto* camera = cameraObject->GetComponent<engine::Camera>()) camera->setEnabled(true);
    if (auto* listener = cameraObject->GetComponent<engine::AudioListener>()) listener->setEnabled(true);
  }
  co_await nextScene->OnBeforeEnter();
  if (play) StopLoading();
  if (fadeView_) co_await fadeView_->FadeIn(time);
  co_await nextScene->OnEnter();
  currentScene = std::move(nextScene);
}

void GameSceneManager::PlayLoading() {
  if (!loadingView_) return;
  loadingView_->Show();
  loadingView_->Play();
}

void GameSceneManager::StopLoading() {
  if (!loadingView_) return;
  loadingView_->Stop();
  loadingView_->Hide();
}

void GameSceneManager::StopLoadingForce(bool force) {
  if (!loadingView_) return;
  if (force)
    loadingView_->ForceStop();
  else
    loadingView_->Stop();
  loadingView_->Hide();
}

void GameSceneManager::Update() {
  if (currentScene) currentScene->Update();
}

}  // namespace game

#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/base/SingletonComponent.h"
#include "game/core/BaseScene.h"

namespace game {

class FadeView;
class GlobalMenuView;
class LoadingView;
class TickerView;

// Moves the player from screen to screen: every change runs one fixed sequence of exit steps, fade to
// black, optional loading indicator, clean-up, entry steps and fade in. It also owns the four views that
// survive every change and hosts the sequences of plain objects.
class GameSceneManager : public SingletonComponent<GameSceneManager> {
 public:
  static constexpr float FADE_INTERVAL = 0.2f;

  std::shared_ptr<BaseScene> currentScene;

  void Init();
  // Ignored when a change is already running or `nextScene` is null.
  void ChangeScene(std::shared_ptr<BaseScene> nextScene, bool play);
  engine::Sequence ChangeSceneInternal(std::shared_ptr<BaseScene> nextScene, bool play, float time);

  void PlayLoading();
  void StopLoading();
  void StopLoadingForce(bool force);

  bool ready() const { return ready_; }
  FadeView* fadeView() const { return fadeView_.get(); }
  LoadingView* loadingView() const { return loadingView_.get(); }
  GlobalMenuView* globalMenuView() const { return globalMenuView_.get(); }
  TickerView* tickerView() const { return tickerView_.get(); }

 protected:
  void Update() override;

 private:
  bool ready_ = true;
  engine::Ref<FadeView> fadeView_;
  engine::Ref<LoadingView> loadingView_;
  engine::Ref<GlobalMenuView> globalMenuView_;
  engine::Ref<TickerView> tickerView_;
};

}  // namespace game

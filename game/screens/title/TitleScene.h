#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/BaseScene.h"

namespace game {

class BackgroundView;
class TitleView;

// The first scene: the title over its background and the title music. It brings old stored data up to
// the current layout and, for a player without a user id, queues the first start — language, prologue,
// name — then moves on to home by itself. A returning player sees the title for 0.2 s.
class TitleScene : public BaseScene, public std::enable_shared_from_this<TitleScene> {
 public:
  // The layout version of the stored preferences.
  static constexpr int VERSION = 1;
  // How long a returning player sees the title, and the pause after the first-start fade.
  static constexpr float TITLE_HOLD = 0.2f;
  // The first start fades the title to this alpha at FADE_SPEED per second and keeps it there.
  static constexpr float FADED_ALPHA = 0.4f;
  static constexpr float FADE_SPEED = 0.8f;

  engine::Ref<TitleView> titleView;
  engine::Ref<BackgroundView> backgroundView;

  TitleScene();

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnExit() override;
  engine::Sequence OnAfterExit() override;

 private:
  // Runs `onFinish` once the first-start events (if any) have completed.
  engine::Sequence Setup(std::function<void()> onFinish);
};

}  // namespace game

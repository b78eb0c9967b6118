#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/BaseScene.h"

namespace engine {
class GameObject;
}

namespace game {

class BackgroundView;
class GlobalMenuView;
class ModelView;
class TickerView;

// The garage, where the player lands from the title and comes back to: their mower turning on a
// turntable in front of the garage wall, the global menu in its garage mode, the ticker, the garage
// music, and the game events queued for home (the upload question on the first visit).
class HomeScene : public BaseScene {
 public:
  static constexpr const char* MOWER_ASSET = "Machines/LawnMower";
  static constexpr const char* GARAGE_SPRITE = "Image/garage";

  engine::Ref<GlobalMenuView> globalMenuView;
  engine::Ref<BackgroundView> backgroundView;
  engine::Ref<ModelView> modelView;
  engine::Ref<TickerView> tickerView;
  // The mower shown in the garage: made on entry, destroyed on leaving.
  engine::Ref<engine::GameObject> mower;
  // The turntable and the garage's light, which belong to this scene alone.
  engine::Ref<engine::GameObject> garage;

  HomeScene();

  engine::Sequence OnBeforeEnter() override;
  engine::Sequence OnEnter() override;
  engine::Sequence OnExit() override;
  engine::Sequence OnAfterExit() override;

 private:
  engine::GameObject* GetMower();
  void InitTickerMessage();
  void BuildGarage();
};

}  // namespace game

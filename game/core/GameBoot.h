#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

// Runs the game's start-up once, before the first frame, in a fixed order:
//   1. games-service sign-in (not awaited)  2. rewarded-ad set-up  3. data tables and master data
//   4. the player's progress  5. the event queue  6. the scene manager  7. the change to the title.
// The program that builds the base scene supplies each step; a step it leaves empty is skipped, so a
// tool or a test can boot only what it needs, but nothing can change the order.
class GameBoot : public engine::Component {
 public:
  struct Steps {
    std::function<void()> signIn;
    std::function<void()> adsInit;
    std::function<void()> dataLoad;
    std::function<void()> progressLoad;
    std::function<void()> eventInit;
    std::function<void()> sceneManagerInit;
    std::function<void()> firstScene;
  };

  void SetSteps(Steps steps) { steps_ = std::move(steps); }
  bool booted() const { return booted_; }

 protected:
  void Start() override;

 private:
  Steps steps_;
  bool booted_ = false;
};

}  // namespace game

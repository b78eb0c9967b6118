#pragma once

#include <optional>

#include "engine/ui/Button.h"
#include "game/core/ButtonAction.h"

namespace game {

// The game's button: the standard click, then its ButtonAction (sound and double-press lock).
class CustomButton : public engine::Button {
 public:
  std::optional<ButtonAction> onClickAction;
  bool cancelFlag = false;

  void SetSE(ButtonSE se) {
    if (onClickAction) onClickAction->SetSE(se);
  }

 protected:
  void OnClicked() override {
    if (onClickAction) onClickAction->OnAction(IsInteractable());
  }
};

}  // namespace game

#pragma once

#include <functional>

#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CustomButton;
class LoadingSpinner;

// The waiting screen while the game looks for an opponent: a spinner and the cancel button.
class VSRoomView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  CustomButton* cancelButton = nullptr;
  LoadingSpinner* loadingSpinner = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onCancel);
  void StartSearch();
  void StopSearch();

 protected:
  void Awake() override;
};

}  // namespace game

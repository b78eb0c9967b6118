#pragma once

#include <functional>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CustomButton;
class DressingPanel;

// "dressingRoomView": the attachment list beside the garage mower, which wears what is fitted here.
class DressingRoomView : public UIView, public IClosableScreen {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  DressingPanel* dressingPanel = nullptr;
  CustomButton* closeButton = nullptr;
  std::function<void()> onClose;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose) override;
  // Labels set by code, after a language change.
  void UpdateText();

 protected:
  void Awake() override;

 private:
  void OnBack();
};

}  // namespace game

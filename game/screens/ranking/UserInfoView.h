#pragma once

#include <string>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// A player's profile: name, id, online wins and the mower's tuning levels.
class UserInfoView : public UIView, public IUserInfoScreen {
 public:
  UIText* userName = nullptr;
  UIText* userId = nullptr;
  UIText* winVSRecord = nullptr;
  UIText* speedValue = nullptr;
  UIText* steeringValue = nullptr;
  UIText* accelValue = nullptr;
  CustomButton* closeButton = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  UIText* closeButtonText = nullptr;
  engine::GameObject* tuningGroup = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void InitForSelf() override;
  // Another player's name, id and wins; their tuning is not known here and stays hidden.
  void InitForOthers(const std::string& name, int id, int winVSRecord);

 protected:
  void Awake() override;

 private:
  void BindClose();
};

}  // namespace game

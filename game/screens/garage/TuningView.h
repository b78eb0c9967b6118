#pragma once

#include <functional>

#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"
#include "game/screens/garage/GarageLedger.h"

namespace game {

class CustomButton;
class TuningPanel;
class UIText;

// "tuningView": shares the mower's five tuning points between speed, steering and acceleration. Moving
// a point away is free; each level raised above the screen's starting level costs TUNING_COST coins,
// paid when the tuning button confirms. Short of coins, a watched rewarded video pays instead.
class TuningView : public UIView, public IClosableScreen {
 public:
  TuningPanel* speedPanel = nullptr;
  TuningPanel* steeringPanel = nullptr;
  TuningPanel* accelPanel = nullptr;
  UIText* tuningValue = nullptr;
  UIText* coinValue = nullptr;
  CustomButton* tuningButton = nullptr;
  CustomButton* closeButton = nullptr;
  std::function<void()> onClose;
  int tuningParameter = 0;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose) override;

  // The price of the pending change.
  int Price() const;
  // The levels the panels show now, with the free points.
  GarageLedger::Levels PendingLevels() const;

 protected:
  void Awake() override;

 private:
  void UpdatePanel();
  void Add(TuningPanel* panel);
  void Sub(TuningPanel* panel);
  void OnTuning();
  void Tuning(int cost);
};

}  // namespace game

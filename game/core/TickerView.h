#pragma once

#include "game/core/UIView.h"

namespace game {

class Ticker;

// The persistent message strip along the top of the home, course and room screens.
class TickerView : public UIView {
 public:
  Ticker* ticker = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();

 protected:
  void Awake() override;
};

}  // namespace game

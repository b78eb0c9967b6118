#pragma once

#include "game/core/UIView.h"

namespace game {

class UIText;

// The big "GOAL!" and the win or lose banner at the end of a race.
class RaceResultPerformanceView : public UIView {
 public:
  static constexpr float SHOW_TIME = 1.5f;

  UIText* goalText = nullptr;
  UIText* winLoseText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void ShowGoal();
  void ShowWinLose(bool isWin);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Pop(UIText* label);
  UIText* popping_ = nullptr;
  float popTime_ = 0.0f;
};

}  // namespace game

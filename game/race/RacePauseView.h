#pragma once

#include <functional>

#include "game/core/UIView.h"

namespace game {

class CustomButton;
class UIText;
struct RaceData;

// The pause dialog: continue, start again or leave. Online races can only be left.
class RacePauseView : public UIView {
 public:
  CustomButton* exitButton = nullptr;
  CustomButton* resumeButton = nullptr;
  CustomButton* retryButton = nullptr;
  UIText* exitButtonText = nullptr;
  UIText* resumeButtonText = nullptr;
  UIText* retryButtonText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(const RaceData& raceData, std::function<void()> onResume, std::function<void()> onRetry,
            std::function<void()> onExit);

 protected:
  void Awake() override;
};

}  // namespace game

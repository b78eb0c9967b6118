#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class ControllerPanel;
class CustomButton;
class LawnMower;
class UIText;

// The race screen: lap and total times, grass score, speed, the count-down and result texts, the
// loading text, the pause buttons and the touch controls.
class RaceView : public UIView {
 public:
  static constexpr int EMPTY = -2147483648;

  engine::CanvasGroup* canvasGroup = nullptr;
  ControllerPanel* controllerPanel = nullptr;
  UIText* lap1Text = nullptr;
  UIText* lap2Text = nullptr;
  UIText* lap3Text = nullptr;
  UIText* totalText = nullptr;
  UIText* scoreText = nullptr;
  engine::RectTransform* nowLoading = nullptr;
  engine::RectTransform* result = nullptr;
  std::function<void(std::string)> onSave;
  UIText* velocityText = nullptr;
  CustomButton* pauseButton = nullptr;
  UIText* startText = nullptr;
  UIText* lap1TotalText = nullptr;
  engine::GameObject* time = nullptr;
  engine::GameObject* lap1Time = nullptr;
  CustomButton* lap1PauseButton = nullptr;
  engine::Image* arrowLeft = nullptr;
  engine::Image* arrowRight = nullptr;
  std::vector<UIText*> lapTextList;
  engine::Ref<LawnMower> mower;
  std::function<void()> onPause;
  int lapCount = 3;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(int uiType, int lapCount, LawnMower* mower, std::function<void()> onPause);
  void SetTime(int lap, float time);
  void SetTotalTime(float totalTime);
  void SetScore(int score, int max);
  void Pause();

  // The label of the result panel and of the loading panel.
  UIText* resultText() const;
  UIText* loadingText() const;

 protected:
  void Awake() override;
};

}  // namespace game

#pragma once

#include <functional>
#include <string>

#include "game/core/UIView.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// The one shared question/confirmation dialog. Each button first runs its callback, then closes the popup.
class PopupView : public UIView {
 public:
  enum class Layout { Center = 0, TopLeft = 1, TopCenter = 2 };

  UIText* title = nullptr;
  UIText* text = nullptr;
  CustomButton* yesButton = nullptr;
  CustomButton* noButton = nullptr;
  UIText* yesText = nullptr;
  UIText* noText = nullptr;
  engine::Image* bg = nullptr;

  void Bind(engine::LayoutBinder& binder) override;

  void Init(const std::string& title, const std::string& message, std::function<void()> onYes,
            std::function<void()> onNo);
  void SetOk();
  void SetYesNo();
  void SetBgAlpha(float alpha);
  void SetTextAlign(Layout layout);

  // The dialog pops in over this long (unscaled time, so it also pops over a paused race).
  static constexpr float POP_IN_TIME = 0.35f;
  // The dialog's scale now: from small to a little past full size and back, then exactly 1.
  float dialogScale() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::RectTransform* dialog_ = nullptr;
  float popTime_ = POP_IN_TIME;
};

}  // namespace game

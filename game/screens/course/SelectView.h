#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/UIView.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class CustomButton;

// The two arrows either side of the course card, each bouncing outwards to invite a tap.
class SelectView : public UIView {
 public:
  static constexpr float BOUNCE_DISTANCE = 30.0f;
  static constexpr float BOUNCE_TIME = 0.25f;
  static constexpr float REPEAT_INTERVAL = 0.2f;

  CustomButton* rightArrowButton = nullptr;
  CustomButton* leftArrowButton = nullptr;
  engine::Image* rightArrowImage = nullptr;
  engine::Image* leftArrowImage = nullptr;
  // The running bounces, stopped when the view is set up again.
  engine::SequenceHandle right;
  engine::SequenceHandle left;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onRight, std::function<void()> onLeft);

 protected:
  void Awake() override;

 private:
  static engine::Sequence Bounce(engine::Ref<engine::RectTransform> arrow, float x);
};

}  // namespace game

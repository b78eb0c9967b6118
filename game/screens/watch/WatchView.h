#pragma once

#include <memory>

#include "game/core/UIView.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;
class WatchDragArea;
class WatchScene;

// The watch screen's controls over the course: back and "race this ghost" at the top; the time, the
// scrubber, play/pause, the three speeds and the two cameras at the bottom; a line of the keys. The keys
// alone, the mouse alone or touch each work all of it.
class WatchView : public UIView {
 public:
  static constexpr const char* VIEW_NAME = "watchView";
  // Seconds one J/L press jumps.
  static constexpr float SEEK_STEP = 5.0f;
  // Degrees per second the free camera turns while W/A/S/D is held, and the zoom per second of Q/E.
  static constexpr float KEY_TURN_RATE = 90.0f;
  static constexpr float KEY_ZOOM_RATE = 2.5f;
  static constexpr glm::vec4 CHOSEN_COLOR{1.0f, 0.82f, 0.25f, 1.0f};
  static constexpr glm::vec4 OTHER_COLOR{0.247f, 0.682f, 0.165f, 1.0f};

  CustomButton* backButton = nullptr;
  CustomButton* raceButton = nullptr;
  CustomButton* playButton = nullptr;
  CustomButton* speedButtons[3] = {nullptr, nullptr, nullptr};
  CustomButton* chaseButton = nullptr;
  CustomButton* orbitButton = nullptr;
  engine::Slider* scrubber = nullptr;
  UIText* title = nullptr;
  UIText* subtitle = nullptr;
  UIText* timeText = nullptr;
  UIText* playButtonText = nullptr;
  UIText* hint = nullptr;
  WatchDragArea* dragArea = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::weak_ptr<WatchScene> scene);
  // Shows the scene's clock, speed and camera.
  void Refresh(const WatchScene& scene);

 protected:
  void Update() override;

 private:
  void ReadKeys(WatchScene& scene);
  void Paint(CustomButton* button, bool chosen);
  std::weak_ptr<WatchScene> scene_;
};

}  // namespace game

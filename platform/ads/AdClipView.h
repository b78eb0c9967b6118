#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace platform {

// The clip the local ad service shows: a full-screen layer that takes every touch while it is up, an
// animated lawn being mown, a countdown to the reward and a close button. The close button skips while
// the countdown runs and finishes once it has run out; the clip plays in real time, so a paused game
// does not hold it.
class AdClipView : public engine::Component {
 public:
  struct Callbacks {
    std::function<void()> rewarded;             // the countdown ran out
    std::function<void(bool rewarded)> closed;  // the close button, after which the clip goes away
    std::function<void()> clicked;              // the clip itself, when clickable
  };

  // Builds the clip under `parent` (the UI root), drawn at `sortOrder`.
  static AdClipView* Create(engine::GameObject* parent, int sortOrder, float seconds, bool clickable,
                            Callbacks callbacks);

  float seconds() const { return seconds_; }
  float elapsed() const { return elapsed_; }
  bool isRewarded() const { return rewarded_; }
  // Whole seconds left until the reward, as the countdown shows them; 0 once earned.
  int secondsLeft() const;

  engine::Button* closeButton() const { return closeButton_; }
  engine::Button* clipButton() const { return clipButton_; }
  engine::Text* countdownText() const { return countdownText_; }
  engine::Text* closeLabel() const { return closeLabel_; }

  // What the close button shows: skip while the reward is still ahead, a cross afterwards.
  static constexpr const char* kSkipLabel = "\u00BB";   // »
  static constexpr const char* kCloseLabel = "\u00D7";  // ×

 protected:
  void Update() override;

 private:
  static constexpr int kRows = 4;

  void Build(bool clickable);
  void Animate();
  void OnClose();

  Callbacks callbacks_;
  float seconds_ = 5.0f;
  float elapsed_ = 0.0f;
  bool rewarded_ = false;
  bool closing_ = false;
  engine::Button* closeButton_ = nullptr;
  engine::Button* clipButton_ = nullptr;
  engine::Text* countdownText_ = nullptr;
  engine::Text* closeLabel_ = nullptr;
  engine::GameObject* countdown_ = nullptr;
  engine::Image* countdownRing_ = nullptr;
  engine::RectTransform* mower_ = nullptr;
  engine::RectTransform* cut_[kRows] = {};
  engine::Text* title_ = nullptr;
};

}  // namespace platform

#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// A short notice at the bottom of the screen ("the message is on the clipboard"): it fades in, stays a
// few seconds and goes away by itself, over everything and without taking any touches.
class ShareNoticeView : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 3.0f;
  static constexpr float FADE_SECONDS = 0.25f;
  static constexpr int SORT_ORDER = 10010;

  // One notice at a time: a second one replaces the first and starts its time again.
  static ShareNoticeView* Show(const std::string& message);
  static ShareNoticeView* Current();

  const std::string& message() const;
  float age() const { return age_; }

 protected:
  void Update() override;

 private:
  void Build();
  void Restart(const std::string& message);

  engine::Text* text_ = nullptr;
  float age_ = 0.0f;
};

}  // namespace game

/*
 * Declares the message strip's controls and the state its per-frame cycle shares. Callers run Init
 * once bound, then Add messages and may Shuffle them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIText;

// The one-line message strip: each message races in from the right, rests, then drifts out to the left.
class Ticker : public engine::Component, public engine::ILayoutBindable {
 public:
  enum class State { Select = 0, In = 1, Wait = 2, Out = 3 };
  // Speeds are per second: at 1000, a strip 800 wide is crossed in 0.8 s.
  static constexpr float IN_SPEED = 1000.0f;
  static constexpr float OUT_SPEED = 200.0f;
  static constexpr float WAIT_TIME = 3.0f;

  engine::RectTransform* tickerRectTransform = nullptr;
  UIText* tickerMessage = nullptr;
  engine::RectTransform* tickerMessageRectTransform = nullptr;
  float startX = 0, stopX = 0, endX = 0, tickerWidth = 0;
  std::vector<std::string> messageList;
  // Already points past the message on screen, to the next one to show.
  int currentIndex = 0;
  float time = 0;
  State state = State::Select;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();
  void Add(std::string message) { messageList.push_back(std::move(message)); }
  // A message already moving finishes its pass before the label is hidden.
  void Clear() { messageList.clear(); }
  void Shuffle();
  void Cancel();

 protected:
  void Update() override;

 private:
  // Keeps Update idle until Init has measured the positions.
  bool initialised_ = false;
  float restX_ = 0;
};

}  // namespace game

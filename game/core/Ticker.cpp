#include "game/core/Ticker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/UIText.h"

namespace game {

void Ticker::Bind(engine::LayoutBinder& b) {
  tickerRectTransform = b.RequireIn<engine::RectTransform>(gameObject(), "", "RectTransform");
  tickerMessage = b.RequireIn<UIText>(gameObject(), "Message", "UIText");
  tickerMessageRectTransform = b.RequireIn<engine::RectTransform>(gameObject(), "Message", "RectTransform");
}

void Ticker::Init() {
  // The strip's width comes from layout, which may not have run yet for a view made this frame.
  if (auto* root = engine::UIRoot::Find()) root->LayoutNow();
  messageList.clear();
  tickerMessage->gameObject()->SetActive(false);
  tickerMessage->setText("");
  currentIndex = 0;
  state = State::Select;
  tickerWidth = tickerRectTransform->size().x;
  stopX = tickerMessageRectTransform->anchoredPosition.x + 10;
  // One strip width right of the stop point: with stopX 10 and a width of 800, messages enter from
  // 810.
  startX = stopX + tickerWidth;
  time = 0;
  initialised_ = true;
}

void Ticker::Cancel() {
  state = State::Select;
  tickerMessage->setText("");
}

void Ticker::Shuffle() {
  std::uint32_t seed = static_cast<std::uint32_t>(engine::Time::frameCount());
  // A small generator of our own keeps a given frame's order the same on every machine.
  auto next = [&seed](int n) {
    // Unsigned overflow wraps by definition. The shift below drops the lowest eight bits, which
    // repeat with short periods in this kind of generator.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  // Fisher-Yates from the back: each pass swaps a random one of the first n entries into slot n -
  // 1. Lists of zero or one entry skip the loop.
  for (int n = static_cast<int>(messageList.size()); n >= 2; --n) {
    int r = next(n);
    std::swap(messageList[static_cast<size_t>(r)], messageList[static_cast<size_t>(n - 1)]);
  }
}

void Ticker::Update() {
  if (!initialised_) return;
  float dt = engine::Time::deltaTime();
  glm::vec2& pos = tickerMessageRectTransform->anchoredPosition;
  switch (state) {
    case State::Select: {
      if (messageList.empty()) {
        tickerMessage->gameObject()->SetActive(false);
        break;
      }
      currentIndex %= static_cast<int>(messageList.size());
      tickerMessage->gameObject()->SetActive(true);
      tickerMessage->setText(messageList[static_cast<size_t>(currentIndex)]);
      tickerMessageRectTransform->sizeDelta = {tickerMessage->preferredWidth(),
                                               tickerMessage->preferredHeight()};
      endX = stopX - tickerMessageRectTransform->sizeDelta.x;
      pos.x = startX;
      ++currentIndex;
      state = State::In;
      break;
    }
    case State::In:
      pos.x -= dt * IN_SPEED;
      if (pos.x < stopX) {
        pos.x = stopX;
        time = 0;
        state = State::Wait;
      }
      break;
    case State::Wait:
      time += dt;
      if (time >= WAIT_TIME) {
        time = 0;
        state = State::Out;
      }
      break;
    case State::Out:
      pos.x -= dt * OUT_SPEED;
      if (pos.x < endX) state = State::Select;
      break;
  }
}

}  // namespace game

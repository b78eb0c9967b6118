#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
class EventSystem;
class GameObject;
}  // namespace engine

namespace game {
class GameRuntime;
class UIView;
}  // namespace game

namespace mowrace::test {

// Plays a running game the way a player does: finds a control of an open view by its path in the layout
// and presses it where it is drawn, through the same event system the mouse and the fingers feed. A
// press only lands when the control is the top-most thing under that point.
class UiDriver {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit UiDriver(game::GameRuntime& runtime);

  void Frames(int n);
  // Runs frames until `done` holds; false when it did not within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // The open view of that name, or null.
  game::UIView* View(std::string_view view) const;
  // The object at `path` inside the open view `view` when it is active, or null.
  engine::GameObject* Find(std::string_view view, std::string_view path) const;
  // Whether the control is there, active, and takes presses.
  bool Ready(std::string_view view, std::string_view path) const;

  // Presses and releases the middle of the control; false when it is not ready.
  bool Click(std::string_view view, std::string_view path);
  // Waits (up to `maxFrames`) until the control is ready, then clicks it.
  bool ClickWhenReady(std::string_view view, std::string_view path, int maxFrames = 600);
  // Presses and releases a point of the window (pixels, y down).
  void Tap(float x, float y);
  // Types into the focused text field.
  void Type(const std::string& utf8);
  // Presses and releases a key on the keyboard, then runs one frame.
  void Key(engine::KeyCode key);

  engine::PixelRect RectOf(std::string_view view, std::string_view path) const;
  engine::EventSystem& events() const { return *events_; }

 private:
  game::GameRuntime& runtime_;
  engine::EventSystem* events_;
};

}  // namespace mowrace::test

#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"
#include "game/core/ButtonAction.h"

namespace engine {
class Canvas;
}

namespace game {

// Base of every view: a layout asset with its own canvas under "RootUI". Managed views belong to the
// current scene and are destroyed when removed; the persistent ones are only unregistered.
class UIView : public engine::Component, public engine::ILayoutBindable {
 public:
  bool managedFlag = true;

  // The layout's children this view needs; a missing one fails the load with a clear error.
  void Bind(engine::LayoutBinder&) override {}

  engine::Canvas* canvas() const;
  void SetSortOrder(int order);
  void Show();
  void Hide();
  bool isShown() const;

 protected:
  // A click action (sound OK, 1 s re-press lock) that runs `action`, if any, and then closes this view.
  ButtonAction CreateActionWithClose(std::function<void()> action);
};

}  // namespace game

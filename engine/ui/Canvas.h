#pragma once

#include "engine/core/Component.h"

namespace engine {

// A separately sorted layer of UI. Every view carries one; canvases with a higher sort order draw over
// and take touches before lower ones. A canvas inside another canvas's tree sorts on its own only when
// overrideSorting is set (a drop-down's open list), otherwise it is part of its parent's layer.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
};

}  // namespace engine

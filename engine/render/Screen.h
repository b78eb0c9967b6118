#pragma once

namespace engine {

// Size of the drawing surface in pixels: the window's drawable area, or the headless frame size. The
// render system sets it at the start of every frame; screen points (cameras, pointers, overlay quads)
// are pixels with the origin at the bottom left and y up.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine

#include "engine/render/Screen.h"

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}
void Screen::SetSize(int width, int height) {
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
}

}  // namespace engine

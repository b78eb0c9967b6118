/*
 * Finds an element's centre in window pixels, forcing a layout first so the rectangle is current.
 */
#include "UITestWorld.h"

#include "engine/ui/RectTransform.h"

namespace mowrace::test {

glm::vec2 UITestWorld::CenterOf(engine::GameObject* object) {
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace mowrace::test

/*
 * Finds two pictures by name and shows one or the other, depending on whether the ratio has
 * reached 1.
 */
#include "game/race/BoostButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void BoostButton::Bind(engine::LayoutBinder& b) {
  full = b.RequireIn<engine::Image>(gameObject(), "Full", "Image");
  image = b.RequireIn<engine::Image>(gameObject(), "Bar", "Image");
}

void BoostButton::Set(float ratio) {
  const bool isFull = ratio >= 1.0f;
  if (full != nullptr) full->gameObject()->SetActive(isFull);
  if (image != nullptr) image->gameObject()->SetActive(!isFull);
  // The cap keeps an overfull gauge at heightMax; with heightMax 200, a ratio of 0.25 gives 50.
  height = std::min(1.0f, ratio) * heightMax;
  if (image != nullptr)
    if (auto* rect = image->gameObject()->GetComponent<engine::RectTransform>())
      rect->sizeDelta = {200.0f, height};
}

}  // namespace game

#include "game/screens/course/CourseSwipe.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CourseSwipe::OnEndDrag(engine::PointerEventData& e) {
  const glm::vec2 travel = e.position - e.pressPosition;
  const auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  const float width = rect != nullptr && rect->screenRect().w > 0 ? rect->screenRect().w : 1280.0f;
  if (std::abs(travel.x) < MIN_TRAVEL * width || std::abs(travel.x) < MIN_SLOPE * std::abs(travel.y)) return;
  if (onSwipe) onSwipe(travel.x < 0 ? 1 : -1);
}

}  // namespace game

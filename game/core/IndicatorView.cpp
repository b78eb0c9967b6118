#include "game/core/IndicatorView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

namespace {
// Unlit marks are a faint cream on the meadow, the current one the sunny yellow of the screens' accents.
constexpr glm::vec4 kUnlit{1.0f, 0.97f, 0.88f, 0.55f};
constexpr glm::vec4 kLit{1.0f, 0.83f, 0.22f, 1.0f};
}  // namespace

void IndicatorView::Bind(engine::LayoutBinder& b) {
  indicatorRoot = b.Require<engine::RectTransform>("IndicatorRoot", "RectTransform");
  indicatorMark = b.Require<engine::Image>("IndicatorRoot/Mark", "Image");
}

void IndicatorView::Awake() {
  SetSortOrder(UIViewSortOrder::SELECT_LAYER);
}

void IndicatorView::Init(int num) {
  // Set up again: the copies of the last set-up go, the template mark stays.
  for (engine::Image* mark : markList)
    if (mark != indicatorMark) engine::Destroy(mark->gameObject());
  markList = {indicatorMark};
  indicatorMark->color = kUnlit;
  currentIndex = 0;
  const float spacing =
      indicatorMark->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x * 1.8f;
  for (int i = 1; i < num; ++i) {
    engine::GameObject* copy = engine::GameObject::Create("Mark", indicatorRoot->gameObject());
    auto* rt = copy->AddComponent<engine::RectTransform>();
    const auto* templateRect = indicatorMark->gameObject()->GetComponent<engine::RectTransform>();
    rt->anchorMin = templateRect->anchorMin;
    rt->anchorMax = templateRect->anchorMax;
    rt->pivot = templateRect->pivot;
    rt->sizeDelta = templateRect->sizeDelta;
    rt->setScale({1, 1});
    rt->anchoredPosition = {0, 0};
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = indicatorMark->sprite;
    image->type = indicatorMark->type;
    image->color = kUnlit;
    markList.push_back(image);
  }
  // The marks sit side by side, centred under the pages.
  for (size_t i = 0; i < markList.size(); ++i) {
    auto* rt = markList[i]->gameObject()->GetComponent<engine::RectTransform>();
    rt->anchoredPosition.x =
        (static_cast<float>(i) - (static_cast<float>(markList.size()) - 1) / 2) * spacing;
  }
  SetCurrentIndex(0);
}

void IndicatorView::SetCurrentIndex(int index) {
  if (markList.size() < 2) return;
  markList[static_cast<size_t>(currentIndex)]->color = kUnlit;
  int count = static_cast<int>(markList.size());
  if (index < 0)
    index = count - 1;
  else if (index >= count)
    index = 0;
  currentIndex = index;
  markList[static_cast<size_t>(currentIndex)]->color = kLit;
}

}  // namespace game

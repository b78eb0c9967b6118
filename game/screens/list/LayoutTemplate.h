#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class GameObject;
class LayoutBinder;
}  // namespace engine

namespace game {

// A list's further widgets are built from the node of its template widget in the view's own layout
// asset, so a row or card is laid out once, in the layout, however many are shown.
//
// The node at `path` (child names joined by '/') of the layout asset `asset` ("UI/Views/rankingView");
// null when the asset or the node is missing.
nlohmann::json LayoutTemplate(std::string_view asset, std::string_view path);

// The parts every ranking-style view has under "Panel/Container/Scroll": the scroll view, its viewport,
// the content and the row template. Binds them and puts a `List` on the scroll view, set up on them with
// the rows' margin and gap; null when a part is missing (the binder names it).
template <typename List>
List* AddRankingRows(engine::LayoutBinder& b, engine::GameObject*& rowTemplate);

namespace ranking_rows {
constexpr const char* kScrollPath = "Panel/Container/Scroll";
constexpr const char* kViewportPath = "Panel/Container/Scroll/Viewport";
constexpr const char* kContentPath = "Panel/Container/Scroll/Viewport/Content";
constexpr const char* kRowPath = "Panel/Container/Scroll/Viewport/Content/Row";
constexpr float kMargin = 12.0f;
}  // namespace ranking_rows

}  // namespace game

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

template <typename List>
List* AddRankingRows(engine::LayoutBinder& b, engine::GameObject*& rowTemplate) {
  rowTemplate = b.Object(ranking_rows::kRowPath);
  auto* scroll = b.Require<engine::ScrollRect>(ranking_rows::kScrollPath, "ScrollRect");
  auto* viewport = b.Require<engine::RectTransform>(ranking_rows::kViewportPath, "RectTransform");
  auto* content = b.Require<engine::RectTransform>(ranking_rows::kContentPath, "RectTransform");
  if (scroll == nullptr || viewport == nullptr || content == nullptr || rowTemplate == nullptr)
    return nullptr;
  auto* list = scroll->gameObject()->template AddComponent<List>();
  list->scrollRect = scroll;
  list->viewportRectTransform = viewport;
  list->listContainer = content;
  list->itemPrefab = rowTemplate;
  list->offset.top = ranking_rows::kMargin;
  list->spacing = {0.0f, ranking_rows::kMargin};
  return list;
}

}  // namespace game

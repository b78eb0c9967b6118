#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace game {

// A record the list lays out: its place and size in content coordinates. The list's coordinates run
// from the content's top-left corner with y growing upwards, so rows further down have more negative y.
class BaseData {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  Rect rect;

  virtual ~BaseData() = default;
  virtual glm::vec3 GetSize() const { return {rect.width, rect.height, 0.0f}; }
};

// A widget bound to one record at a time. An inactive item is transparent and lets touches through.
class BaseItem : public engine::Component {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::RectTransform* rectTransform = nullptr;

  void Activate(bool flag) {
    Attach();
    canvasGroup->alpha = flag ? 1.0f : 0.0f;
    canvasGroup->interactable = flag;
    canvasGroup->blocksRaycasts = flag;
  }
  bool IsActivated() const { return canvasGroup != nullptr && canvasGroup->interactable; }

  // Finds (or adds) the group and the rectangle on this widget's object.
  void Attach() {
    if (canvasGroup == nullptr) {
      canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
      if (canvasGroup == nullptr) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    }
    if (rectTransform == nullptr) rectTransform = gameObject()->GetComponent<engine::RectTransform>();
  }
};

// The recycling scroll list: lays the records out once along the scroll view's axis, sizes the content
// to fit, keeps one widget per record made from a template, and each frame binds the widgets to the
// records from the first visible one on. Only as many widgets as fit in the viewport are shown; the
// search for the first visible record is a binary search and a short scan, and widgets are re-bound
// only when that record changes.
template <typename TItem, typename TData>
class ReuseList : public engine::Component {
 public:
  struct Offset {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  // Makes one widget from the template under `parent` (the content).
  using ItemFactory = std::function<TItem*(engine::GameObject* parent)>;

  // Configured with the screen's layout.
  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* viewportRectTransform = nullptr;
  engine::RectTransform* listContainer = nullptr;
  engine::GameObject* itemPrefab = nullptr;
  ItemFactory itemFactory;
  Offset offset;
  glm::vec2 spacing{0.0f};

  // Runtime state.
  std::vector<TData> dataList;
  std::vector<TItem*> itemList;
  bool itemsCreated = false;
  bool isVertical = true;
  bool ready = false;
  int headIndex = -1;
  int dataCount = 0;

  void Init(std::vector<TData> data, engine::GameObject* prefab) {
    isVertical = scrollRect == nullptr || scrollRect->vertical;
    headIndex = -1;
    if (prefab != nullptr) itemPrefab = prefab;
    dataList = std::move(data);
    dataCount = static_cast<int>(dataList.size());

    glm::vec2 minSize{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    glm::vec2 pos = isVertical ? glm::vec2(0.0f, -offset.top) : glm::vec2(offset.left, 0.0f);
    for (TData& record : dataList) {
      const glm::vec3 size = record.GetSize();
      record.rect = {pos.x, pos.y, size.x, size.y};
      if (isVertical)
        pos -= glm::vec2(0.0f, size.y) + spacing;
      else
        pos -= glm::vec2(size.x, 0.0f) + spacing;
      minSize = glm::min(minSize, glm::vec2(record.rect.width, record.rect.height));
    }
    if (listContainer != nullptr) {
      if (isVertical)
        listContainer->sizeDelta.y = std::abs(pos.y);
      else
        listContainer->sizeDelta.x = std::abs(pos.x);
    }

    // The widgets are made on the first Init. A later Init with more records than widgets adds the
    // missing ones, so no record is ever left without a widget to show it.
    minSize_ = minSize;
    const int visible = dataCount > 0 ? GetMaxNumberOfVisibleItem(minSize) : 0;
    // A viewport that has never been laid out (its panel was hidden) has no length yet; the widgets'
    // activation is settled on the first update that knows it.
    if (!itemsCreated) activationPending_ = ViewportLength() <= 0.0f;
    if (!itemsCreated || static_cast<int>(itemList.size()) < dataCount) {
      if (!itemsCreated) visibleCount_ = visible;
      itemsCreated = true;
      if (itemPrefab != nullptr) itemPrefab->SetActive(true);
      for (int i = static_cast<int>(itemList.size()); i < dataCount; ++i) {
        TItem* item = MakeItem();
        if (item == nullptr) break;
        itemList.push_back(item);
        item->Activate(i < std::max(visibleCount_, visible));
      }
    }
    if (itemPrefab != nullptr) itemPrefab->SetActive(false);

    UpdateList(NormalizedPosition());
    ready = true;
  }

  // Scrolls to the top (or the left) and re-binds at once.
  void SetTop() {
    if (scrollRect != nullptr) {
      glm::vec2 p = scrollRect->normalizedPosition();
      if (isVertical)
        p.y = 0.0f;
      else
        p.x = 0.0f;
      scrollRect->setNormalizedPosition(p);
    }
    UpdateList(NormalizedPosition());
  }

  // The scroll position along the list's axis, 1 at the top (left) and 0 at the far end.
  float NormalizedPosition() const {
    if (scrollRect == nullptr) return 1.0f;
    const glm::vec2 p = scrollRect->normalizedPosition();
    return 1.0f - (isVertical ? p.y : p.x);
  }

  int GetMaxNumberOfVisibleItem(glm::vec2 minSize) const {
    const float length = ViewportLength();
    const float step = isVertical ? minSize.y + spacing.y : minSize.x + spacing.x;
    if (step <= 0.0f) return dataCount;
    return static_cast<int>(std::ceil(length / step)) + 1;
  }

  void UpdateList(float normalizedPosition) {
    if (dataCount == 0) return;
    if (activationPending_ && ViewportLength() > 0.0f) {
      activationPending_ = false;
      visibleCount_ = GetMaxNumberOfVisibleItem(minSize_);
      for (size_t i = 0; i < itemList.size(); ++i) itemList[i]->Activate(static_cast<int>(i) < visibleCount_);
    }
    const float content = ContentLength();
    const float viewport = ViewportLength();
    const float cur = std::min(0.0f, (content - viewport) * normalizedPosition - (content - viewport));
    const BaseData::Rect window = isVertical ? BaseData::Rect{0.0f, cur, ViewportWidth(), viewport}
                                             : BaseData::Rect{cur, 0.0f, viewport, ViewportHeight()};
    int h = GetVisibleIndexHead(cur, window);
    if (h == -1 || h == headIndex) return;
    const int shift = headIndex == -1 ? 0 : h - headIndex;
    headIndex = h;
    for (TItem* item : itemList) {
      UpdateItem(*item, dataList[static_cast<size_t>(h)]);
      h = std::min(h + 1, dataCount - 1);
    }
    if (shift != 0) KeepFocusOnItsRecord(shift);
  }

  // The widgets move on by `shift` records when the list scrolls; a focused control in one of them goes
  // to the same control of the widget that now shows its record, so the keys stay on the row they chose.
  void KeepFocusOnItsRecord(int shift) {
    engine::FocusNavigator* keys = engine::FocusNavigator::Find();
    engine::Selectable* focused = keys != nullptr ? keys->focused() : nullptr;
    if (focused == nullptr) return;
    std::vector<int> path;  // child indices from the widget down to the focused control
    for (engine::Transform* t = &focused->transform(); t != nullptr; t = t->parent()) {
      engine::Transform* parent = t->parent();
      if (parent == nullptr) return;
      for (size_t k = 0; k < itemList.size(); ++k) {
        if (t != &itemList[k]->transform()) continue;
        const int to = static_cast<int>(k) - shift;
        if (to < 0 || to >= static_cast<int>(itemList.size()) ||
            !itemList[static_cast<size_t>(to)]->IsActivated())
          return;
        engine::Transform* same = &itemList[static_cast<size_t>(to)]->transform();
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
          if (*it >= same->childCount()) return;
          same = same->GetChild(*it);
        }
        if (auto* control = same->gameObject()->GetComponent<engine::Selectable>()) keys->SetFocus(control);
        return;
      }
      const auto& siblings = parent->children();
      path.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
  }

  int GetVisibleIndexHead(float cur, const BaseData::Rect& window) const {
    int i = std::max(0, GetIndexBinarySeach(cur, 0, dataCount - 1) - 1);
    for (; i < dataCount; ++i)
      if (IsVisible(window, dataList[static_cast<size_t>(i)].rect)) return i;
    return 0;
  }

  int GetIndexBinarySeach(float cur, int start, int end) const {
    while (start + 1 < end) {
      const int mid = (start + end) / 2;
      if (CheckGreater(cur, dataList[static_cast<size_t>(mid)].rect))
        start = mid;
      else
        end = mid;
    }
    return end;
  }

  bool CheckGreater(float value, const BaseData::Rect& pos) const {
    return isVertical ? value < pos.y : value < pos.x;
  }

  bool IsVisible(const BaseData::Rect& window, const BaseData::Rect& item) const {
    const float a = std::abs(isVertical ? window.y : window.x);
    const float c = std::abs(isVertical ? window.y - window.height : window.x - window.width);
    const float b = std::abs(isVertical ? item.y : item.x);
    const float d = std::abs(isVertical ? item.y - item.height : item.x - item.width);
    return (a <= b && b <= c) || (a <= d && d <= c);
  }

  // Places a widget at a record's rectangle: the widget is anchored at the content's top-left corner,
  // where the list's upward y becomes the layout's downward y.
  static void Place(TItem& item, const BaseData::Rect& rect) {
    item.Attach();
    if (item.rectTransform == nullptr) return;
    item.rectTransform->anchoredPosition = {rect.x, -rect.y};
    item.rectTransform->sizeDelta = {rect.width, rect.height};
  }

 protected:
  void Update() override {
    if (ready) UpdateList(NormalizedPosition());
  }

  // Binds one widget to one record; the concrete lists place it and fill it.
  virtual void UpdateItem(TItem& item, const TData& data) {
    (void)item;
    (void)data;
  }

 private:
  TItem* MakeItem() {
    if (!itemFactory || listContainer == nullptr) return nullptr;
    TItem* item = itemFactory(listContainer->gameObject());
    if (item == nullptr) return nullptr;
    item->Attach();
    if (engine::RectTransform* rt = item->rectTransform) {
      rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
      rt->pivot = {0.0f, 0.0f};
      rt->setScale({1.0f, 1.0f});
      rt->anchoredPosition = {0.0f, 0.0f};
    }
    item->gameObject()->SetActive(true);
    return item;
  }

  float ContentLength() const {
    if (listContainer == nullptr) return 0.0f;
    return isVertical ? listContainer->sizeDelta.y : listContainer->sizeDelta.x;
  }
  float ViewportLength() const { return isVertical ? ViewportHeight() : ViewportWidth(); }
  // The laid-out size; before the first layout pass, the size the layout gives it.
  glm::vec2 ViewportSize() const {
    if (viewportRectTransform == nullptr) return {0.0f, 0.0f};
    const glm::vec2 laidOut = viewportRectTransform->size();
    return laidOut.x > 0.0f || laidOut.y > 0.0f ? laidOut : viewportRectTransform->sizeDelta;
  }
  float ViewportWidth() const { return ViewportSize().x; }
  float ViewportHeight() const { return ViewportSize().y; }

  int visibleCount_ = 0;
  bool activationPending_ = false;
  glm::vec2 minSize_{0.0f};
};

}  // namespace game

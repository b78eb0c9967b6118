#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/list/ReuseList.h"

namespace {

class Row : public game::BaseData {
 public:
  int id = 0;
};

class RowItem : public game::BaseItem {
 public:
  int bound = -1;
  int binds = 0;
};

class RowList : public game::ReuseList<RowItem, Row> {
 public:
  int factoryCalls = 0;

 protected:
  void UpdateItem(RowItem& item, const Row& data) override {
    Place(item, data.rect);
    item.bound = data.id;
    ++item.binds;
  }
};

std::vector<Row> Rows(int count, float height = 100.0f) {
  std::vector<Row> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[static_cast<size_t>(i)].id = i;
    rows[static_cast<size_t>(i)].rect = {0, 0, 800.0f, height};
  }
  return rows;
}

// A vertical list in a 800×600 viewport, with no margin and no spacing unless a case sets them.
struct World {
  engine::Engine engine;
  RowList* list = nullptr;
  engine::RectTransform* content = nullptr;
  engine::GameObject* prefab = nullptr;

  explicit World(float viewportHeight = 600.0f) {
    engine::GameObject* viewport = engine::GameObject::Create("Viewport");
    auto* vp = viewport->AddComponent<engine::RectTransform>();
    vp->sizeDelta = {800.0f, viewportHeight};
    engine::GameObject* contentObject = engine::GameObject::Create("Content", viewport);
    content = contentObject->AddComponent<engine::RectTransform>();
    content->sizeDelta = {800.0f, 0.0f};
    prefab = engine::GameObject::Create("Template", contentObject);
    prefab->AddComponent<engine::RectTransform>();
    list = viewport->AddComponent<RowList>();
    list->viewportRectTransform = vp;
    list->listContainer = content;
    list->itemFactory = [this](engine::GameObject* parent) {
      ++list->factoryCalls;
      engine::GameObject* o = engine::GameObject::Create("Item", parent);
      o->AddComponent<engine::RectTransform>();
      return o->AddComponent<RowItem>();
    };
  }

  int ActiveCount() const {
    int n = 0;
    for (RowItem* item : list->itemList) n += item->IsActivated() ? 1 : 0;
    return n;
  }
  // The records the shown items display, in item order.
  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (RowItem* item : list->itemList)
      if (item->IsActivated()) ids.push_back(item->bound);
    return ids;
  }
};

std::vector<int> Range(int from, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(from + i);
  return ids;
}

struct LayoutCase {
  std::string name;
  int records;
  float top;  // offset.top
  float spacingY;
  float rowHeight;
  float viewport;  // viewport height
  float position;  // normalised scroll position, 1 = top
  float contentHeight;
  int head;
  int active;  // items shown
  std::vector<int> shown;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class ReuseListLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReuseListLayout, LaysOutBindsAndShowsOnlyWhatFits) {
  const LayoutCase& c = GetParam();
  World w(c.viewport);
  w.list->offset.top = c.top;
  w.list->spacing = {0.0f, c.spacingY};
  w.list->Init(Rows(c.records, c.rowHeight), w.prefab);
  EXPECT_TRUE(w.list->ready);
  EXPECT_FALSE(w.prefab->activeSelf());
  EXPECT_FLOAT_EQ(w.content->sizeDelta.y, c.contentHeight);
  EXPECT_FLOAT_EQ(w.content->sizeDelta.x, 800.0f);  // the other size is kept
  EXPECT_EQ(static_cast<int>(w.list->itemList.size()), c.records);
  // Records sit one under the other from the margin down; widgets are placed in layout (downward) y.
  for (int i = 0; i < c.records; ++i)
    EXPECT_FLOAT_EQ(w.list->dataList[static_cast<size_t>(i)].rect.y, -c.top - i * (c.rowHeight + c.spacingY));
  w.list->UpdateList(c.position);
  EXPECT_EQ(w.list->headIndex, c.records == 0 ? -1 : c.head);
  EXPECT_EQ(w.ActiveCount(), c.active);
  EXPECT_EQ(w.Shown(), c.shown);
  for (RowItem* item : w.list->itemList) {
    const auto& rect = w.list->dataList[static_cast<size_t>(item->bound)].rect;
    EXPECT_FLOAT_EQ(item->rectTransform->anchoredPosition.y, -rect.y);
    EXPECT_FLOAT_EQ(item->rectTransform->sizeDelta.y, c.rowHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReuseListLayout,
    ::testing::Values(
        // Nothing laid out, no widgets, the content as long as the margin.
        LayoutCase{"Empty", 0, 24, 10, 100, 600, 1.0f, 24, -1, 0, {}},
        // The first page: 600 / 100 → 6 rows fit, ceil + 1 = 7 widgets shown from record 0.
        LayoutCase{"FirstPage", 50, 0, 0, 100, 600, 1.0f, 5000, 0, 7, Range(0, 7)},
        // Half way down 50 rows: the window is 2200..2800 (of 4400 scrollable); record 21 ends at 2200,
        // on the window's edge, and an edge on the window counts.
        LayoutCase{"JumpToMiddle", 50, 0, 0, 100, 600, 0.5f, 5000, 21, 7, Range(21, 7)},
        // A little further, 2250..2850: record 22 (2200..2300) is the first that reaches in.
        LayoutCase{"JumpInsideARow", 50, 0, 0, 100, 600, 1.0f - 2250.0f / 4400.0f, 5000, 22, 7, Range(22, 7)},
        // At the end the window is 4400..5000: record 43 reaches into it (its bottom edge is at 4400);
        // the widgets beyond the last record show the last record again.
        LayoutCase{"EndOfFifty", 50, 0, 0, 100, 600, 0.0f, 5000, 43, 7, {43, 44, 45, 46, 47, 48, 49}},
        // Fewer rows than the viewport holds: every row is shown, from the top, whatever the position.
        LayoutCase{"FewerThanViewport", 3, 0, 0, 100, 600, 0.0f, 300, 0, 3, Range(0, 3)},
        // Margin and spacing: rows every 110 from 20; 600 / 110 → 6, + 1.
        LayoutCase{"MarginAndSpacing", 20, 20, 10, 100, 600, 1.0f, 20 + 20 * 110, 0, 7, Range(0, 7)},
        // A row exactly as tall as the viewport and aligned with it is visible.
        LayoutCase{"RowAsTallAsViewport", 4, 0, 0, 600, 600, 1.0f, 2400, 0, 2, {0, 1}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ReuseList, ScrollingRebindsOnlyWhenTheHeadChanges) {
  World w;
  w.list->Init(Rows(50), w.prefab);
  RowItem* first = w.list->itemList.front();
  const int binds = first->binds;
  w.list->UpdateList(1.0f);  // same head: nothing re-bound
  EXPECT_EQ(first->binds, binds);
  // 4400 scrollable: 0.99 moves the window down by 44, still inside record 0.
  w.list->UpdateList(0.99f);
  EXPECT_EQ(first->binds, binds);
  w.list->UpdateList(0.9f);  // 440 down: record 4 is the first in the window
  EXPECT_EQ(w.list->headIndex, 4);
  EXPECT_EQ(first->binds, binds + 1);
  EXPECT_EQ(w.Shown(), Range(4, 7));
  // Scrolling through the whole page never makes another widget.
  for (int step = 0; step <= 100; ++step) w.list->UpdateList(1.0f - step / 100.0f);
  EXPECT_EQ(w.list->factoryCalls, 50);
}

TEST(ReuseList, SecondInitWithFewerRowsBindsTheSurplusToTheLastRow) {
  World w;
  w.list->Init(Rows(50), w.prefab);
  w.list->UpdateList(0.0f);
  w.list->Init(Rows(3), w.prefab);
  EXPECT_EQ(w.list->headIndex, 0);          // Init re-binds from the top of the new rows
  EXPECT_EQ(w.list->itemList.size(), 50u);  // widgets are kept
  EXPECT_EQ(w.ActiveCount(), 7);            // and so is their activation
  EXPECT_FLOAT_EQ(w.content->sizeDelta.y, 300.0f);
  for (size_t k = 0; k < w.list->itemList.size(); ++k) {
    RowItem* item = w.list->itemList[k];
    const int want = static_cast<int>(std::min<size_t>(k, 2));
    EXPECT_EQ(item->bound, want) << "item " << k;
    EXPECT_FLOAT_EQ(item->rectTransform->anchoredPosition.y, 100.0f * want);
  }
  EXPECT_EQ(w.list->factoryCalls, 50);
}

TEST(ReuseList, LaterInitWithMoreRowsAddsTheMissingWidgets) {
  World w;
  w.list->Init(Rows(2), w.prefab);
  EXPECT_EQ(w.ActiveCount(), 2);
  w.list->Init(Rows(50), w.prefab);
  EXPECT_EQ(w.list->itemList.size(), 50u);
  EXPECT_EQ(w.Shown(), Range(0, 7));
  w.list->UpdateList(0.0f);
  EXPECT_EQ(w.Shown(), (std::vector<int>{43, 44, 45, 46, 47, 48, 49}));
}

// A list whose panel was hidden at its first Init has no viewport length yet; the first update that
// knows the length shows as many widgets as fit.
TEST(ReuseList, ViewportWithoutLengthSettlesOnTheFirstUpdate) {
  World w(0.0f);
  w.list->Init(Rows(50), w.prefab);
  w.list->viewportRectTransform->sizeDelta.y = 600.0f;
  w.list->UpdateList(1.0f);
  EXPECT_EQ(w.Shown(), Range(0, 7));
}

TEST(ReuseList, InactiveItemsAreTransparentAndLetTouchesThrough) {
  World w;
  w.list->Init(Rows(10), w.prefab);
  for (size_t k = 0; k < w.list->itemList.size(); ++k) {
    const engine::CanvasGroup* g = w.list->itemList[k]->canvasGroup;
    const bool shown = k < 7;
    EXPECT_FLOAT_EQ(g->alpha, shown ? 1.0f : 0.0f) << k;
    EXPECT_EQ(g->interactable, shown) << k;
    EXPECT_EQ(g->blocksRaycasts, shown) << k;
  }
}

}  // namespace

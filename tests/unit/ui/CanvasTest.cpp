#include <gtest/gtest.h>

#include <vector>

#include "UITestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Canvases find their way into the frame by themselves: these check the order and life of that list
// through what the frame draws (each canvas has one full-screen panel of its own colour).
struct CanvasWorld {
  mowrace::test::UITestWorld world;

  engine::Canvas* Make(float red, int order) {
    engine::GameObject* object = engine::GameObject::Create("Canvas", engine::FindGameObject("RootUI"));
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    object->AddComponent<engine::Image>()->color = {red, 0, 0, 1};
    return canvas;
  }
  std::vector<float> Drawn() {
    world.Frame();
    std::vector<float> reds;
    for (const auto& q : world.renderer.lastList().quads) reds.push_back(q.color.x);
    return reds;
  }
};

TEST(CanvasTest, LayersDrawBySortOrderThenCreationWhateverOrderTheyWoke) {
  CanvasWorld w;
  engine::Canvas* a = w.Make(0.1f, 0);
  engine::Canvas* b = w.Make(0.2f, 0);
  w.Make(0.3f, -5);
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.3f, 0.1f, 0.2f}));
  a->gameObject()->SetActive(false);  // off and on again: still below b, which was made after it
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.3f, 0.2f}));
  a->gameObject()->SetActive(true);
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.3f, 0.1f, 0.2f}));
  b->setEnabled(false);
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.3f, 0.1f}));
  b->setEnabled(true);
  b->sortingOrder = -10;
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.2f, 0.3f, 0.1f}));
}

TEST(CanvasTest, ADestroyedCanvasLeavesTheListAndAnotherEnginesCanvasNeverJoins) {
  CanvasWorld w;
  engine::Canvas* gone = w.Make(0.1f, 0);
  w.Make(0.2f, 1);
  engine::Destroy(gone->gameObject());
  w.Drawn();  // removed at the end of this frame
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.2f}));
  {
    // A second engine (a tool's own world) with a canvas: this world's UI does not draw it, and it is
    // gone from every list when that engine ends.
    engine::Engine other;
    engine::GameObject::Create("Elsewhere")->AddComponent<engine::Canvas>();
  }
  EXPECT_EQ(w.Drawn(), (std::vector<float>{0.2f}));
}

}  // namespace

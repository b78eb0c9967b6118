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

namespace {

TEST(UIRootFind, FindsTheRootOfTheCurrentEngineOnAnActiveObject) {
  mowrace::test::UITestWorld world;
  EXPECT_EQ(engine::UIRoot::Find(), world.root);
  world.root->setEnabled(false);  // switched off, still the root (the runtime takes its renderer away)
  EXPECT_EQ(engine::UIRoot::Find(), world.root);
  world.root->setEnabled(true);
  world.root->gameObject()->SetActive(false);
  EXPECT_EQ(engine::UIRoot::Find(), nullptr);
  world.root->gameObject()->SetActive(true);
  {
    engine::Engine other;
    EXPECT_EQ(engine::UIRoot::Find(), nullptr) << "another engine has no root of its own";
  }
  EXPECT_EQ(engine::UIRoot::Find(), world.root);
  engine::Destroy(world.root);
  EXPECT_EQ(engine::UIRoot::Find(), nullptr) << "one asked to go is no longer found";
  world.Frame();
  EXPECT_EQ(engine::UIRoot::Find(), nullptr);
}

}  // namespace

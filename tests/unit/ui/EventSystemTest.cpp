#include <gtest/gtest.h>

#include <vector>

#include "UITestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using mowrace::test::UITestWorld;

// The canvas is stretched over the root, so positions given to its children count from the lower
// corner of the whole screen.
GameObject* MakeCanvas(const char* name, int order) {
  GameObject* go = GameObject::Create(name, engine::FindGameObject("RootUI"));
  go->AddComponent<engine::RectTransform>()->Stretch();
  go->AddComponent<engine::Canvas>()->sortingOrder = order;
  return go;
}

struct Clickable {
  GameObject* object;
  int clicks = 0;
};

// With anchors and pivot at zero, pos is the lower corner and size the extent: {100, 100} with
// {200, 200} covers 100 to 300 both ways. The listener keeps the clicks pointer, so the counter
// must live as long as the button can be clicked.
GameObject* MakeButton(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size, int* clicks) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>()->onClick.AddListener([clicks] { ++*clicks; });
  return go;
}

class EventSystemTest : public ::testing::Test {
 protected:
  UITestWorld world;
};

TEST_F(EventSystemTest, TapGoesOnlyToTheTopMostTarget) {
  int low = 0, high = 0, later = 0;
  GameObject* back = MakeCanvas("Back", 100);
  GameObject* front = MakeCanvas("Front", 200);
  // Created first but sorted higher: sort order, not creation order, decides.
  MakeButton(front, "High", {100, 100}, {200, 200}, &high);
  // Low spans 100 to 500 and High 100 to 300, so (150, 150) hits both and (450, 450) hits Low
  // alone.
  MakeButton(back, "Low", {100, 100}, {400, 400}, &low);
  world.Frame();

  world.Tap({150, 150});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);

  world.Tap({450, 450});  // outside the front button, still on the back one
  EXPECT_EQ(low, 1);

  // Within one canvas the later sibling draws over and takes the touch.
  MakeButton(back, "Later", {400, 400}, {100, 100}, &later);
  world.Tap({450, 450});
  EXPECT_EQ(later, 1);
  EXPECT_EQ(low, 1);

  // A canvas group that lets touches through uncovers what lies beneath.
  front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  world.Tap({150, 150});
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 1);
}

TEST_F(EventSystemTest, EachFingerClicksOnlyWhatItPressed) {
  int a = 0, b = 0;
  GameObject* canvas = MakeCanvas("Canvas", 10);
  GameObject* buttonA = MakeButton(canvas, "A", {0, 0}, {300, 300}, &a);
  MakeButton(canvas, "B", {600, 0}, {300, 300}, &b);
  world.Frame();
  using T = InputEvent::Type;
  world.input.Enqueue(world.Pointer(T::PointerDown, 1, {100, 100}));
  world.input.Enqueue(world.Pointer(T::PointerDown, 2, {700, 100}));
  world.Frame();
  EXPECT_TRUE(buttonA->GetComponent<engine::Button>()->isPressed());
  // Finger 2 slides off B and lifts over A: A was not its press, so nothing clicks.
  world.input.Enqueue(world.Pointer(T::PointerMove, 2, {120, 120}));
  world.input.Enqueue(world.Pointer(T::PointerUp, 2, {120, 120}));
  world.Frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(buttonA->GetComponent<engine::Button>()->isPressed())
      << "finger 2 must not release finger 1's press";
  world.input.Enqueue(world.Pointer(T::PointerUp, 1, {110, 110}));
  world.Frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, InteractableOffSwallowsTheClick) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas", 10);
  GameObject* button = MakeButton(canvas, "B", {0, 0}, {300, 300}, &clicks);
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  world.Tap({10, 10});
  EXPECT_EQ(clicks, 0);
  // The group is switched back on first, so the second tap tests the button's own flag alone.
  group->interactable = true;
  button->GetComponent<engine::Button>()->interactable = false;
  world.Tap({10, 10});
  EXPECT_EQ(clicks, 0);
}

struct Recorder : engine::Component,
                  engine::IPointerEnterHandler,
                  engine::IPointerExitHandler,
                  engine::IBeginDragHandler,
                  engine::IDragHandler,
                  engine::IEndDragHandler,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler {
  std::vector<std::string> log;
  void OnPointerEnter(engine::PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(engine::PointerEventData& e) override {
    log.push_back("down" + std::to_string(e.pointerId));
  }
  void OnPointerUp(engine::PointerEventData&) override { log.push_back("up"); }
  void OnBeginDrag(engine::PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override {
    if (log.back() != "drag") log.push_back("drag");
  }
  void OnEndDrag(engine::PointerEventData&) override { log.push_back("end"); }
};

TEST_F(EventSystemTest, DragDeliversEnterDownBeginDragUpEndExitInOrder) {
  GameObject* canvas = MakeCanvas("Canvas", 10);
  GameObject* pad = GameObject::Create("Pad", canvas);
  auto* padRect = pad->AddComponent<engine::RectTransform>();
  padRect->anchorMin = padRect->anchorMax = padRect->pivot = {0, 0};
  padRect->sizeDelta = {800, 800};
  pad->AddComponent<engine::Image>();
  auto* rec = pad->AddComponent<Recorder>();
  using T = InputEvent::Type;
  // All five events are queued for one frame, so their order has to survive delivery within that
  // frame. The first move covers 4 pixels and starts nothing; the next is 60 pixels from the press
  // and begins the drag.
  world.input.Enqueue(world.Pointer(T::PointerDown, 7, {100, 100}));
  world.input.Enqueue(world.Pointer(T::PointerMove, 7, {104, 100}));  // under the drag threshold
  world.input.Enqueue(world.Pointer(T::PointerMove, 7, {160, 100}));
  world.input.Enqueue(world.Pointer(T::PointerMove, 7, {200, 100}));
  world.input.Enqueue(world.Pointer(T::PointerUp, 7, {200, 100}));
  world.Frame();
  // The two moves past the threshold appear as a single drag. Up comes before end, and exit is
  // last because a lifted finger no longer points at anything.
  std::vector<std::string> expected{"enter", "down7", "begin", "drag", "up", "end", "exit"};
  EXPECT_EQ(rec->log, expected);
}

TEST_F(EventSystemTest, ScrollViewTakesTheDragFromAButtonInsideItAndGlides) {
  GameObject* canvas = MakeCanvas("Canvas", 10);
  GameObject* view = GameObject::Create("Scroll", canvas);
  auto* viewRect = view->AddComponent<engine::RectTransform>();
  viewRect->anchorMin = viewRect->anchorMax = viewRect->pivot = {0, 0};
  viewRect->sizeDelta = {600, 400};
  view->AddComponent<engine::Image>()->color = {1, 1, 1, 0.1f};
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  GameObject* content = GameObject::Create("Content", view);
  auto* contentRect = content->AddComponent<engine::RectTransform>();
  contentRect->anchorMin = contentRect->anchorMax = contentRect->pivot = {0, 0};
  // The content is 2000 high in a view of 400, so it can travel 1600 units: its position runs from
  // 0 down to -1600.
  contentRect->sizeDelta = {600, 2000};
  scroll->content = contentRect;
  int clicks = 0;
  MakeButton(content, "Item", {0, 0}, {600, 200}, &clicks);
  world.Frame();
  using T = InputEvent::Type;
  // The press lands on Item, which fills the lowest 200 units, so without the scroll view taking
  // over, this would become a click.
  world.input.Enqueue(world.Pointer(T::PointerDown, 3, {300, 150}));
  world.Frame();
  // One move per frame gives the drag a speed over time, and that speed is what the glide carries
  // on with.
  for (float y = 140; y >= 60; y -= 20) {
    world.input.Enqueue(world.Pointer(T::PointerMove, 3, {300, y}));
    world.Frame();
  }
  world.input.Enqueue(world.Pointer(T::PointerUp, 3, {300, 60}));
  world.Frame();
  // The content followed the finger, so the finger is still over Item when it lifts; the click is
  // missing because of the drag, not because of the position.
  EXPECT_EQ(clicks, 0);
  float released = contentRect->anchoredPosition.y;
  // The finger travelled 90 units, from 150 to 60. The bound of 80 leaves room for what the drag
  // threshold may use up.
  EXPECT_LT(released, -80.0f);
  world.Frame(30);
  EXPECT_LT(contentRect->anchoredPosition.y, released) << "the content keeps gliding after release";
  float glided = contentRect->anchoredPosition.y;
  // Time enough for the glide to die out, so the position checked below is where the content
  // rests.
  world.Frame(240);
  EXPECT_NEAR(scroll->velocity().y, 0.0f, 1e-3f);
  EXPECT_GE(contentRect->anchoredPosition.y, -1600.0f) << "never past the end of the content";
  EXPECT_LE(contentRect->anchoredPosition.y, glided);
  // The wheel scrolls back up and stops at the top edge.
  for (int i = 0; i < 100; ++i) world.events->Scroll({300, 200}, {0, 1});
  // A hundred wheel steps ask for more than the distance left, so an exact zero shows that the
  // position is clamped.
  EXPECT_FLOAT_EQ(contentRect->anchoredPosition.y, 0.0f);
}

}  // namespace

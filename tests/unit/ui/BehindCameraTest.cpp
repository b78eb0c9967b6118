#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayUIRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace {

// Keeps the reds of the frame's overlay, which the render system empties once the frame is drawn.
class RecordingBackend : public engine::NullBackend {
 public:
  RecordingBackend() : NullBackend({800, 600}) {}
  std::vector<float> overlayReds;
  void Render(const engine::FrameDrawList& frame) override {
    overlayReds.clear();
    for (const auto& q : frame.overlay.quads()) overlayReds.push_back(q.color.x);
    NullBackend::Render(frame);
  }
};

// A canvas given a camera is a backdrop drawn inside that camera's picture before its 3D objects; every
// other canvas is drawn over the finished frame.
struct BehindWorld {
  engine::Engine engine;
  RecordingBackend backend;
  engine::RenderSystem render{backend};
  engine::UIRoot* root = nullptr;
  std::unique_ptr<engine::OverlayUIRenderer> ui;

  BehindWorld() {
    render.AttachTo(engine);
    engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
    root = rootObject->AddComponent<engine::UIRoot>();
    ui = std::make_unique<engine::OverlayUIRenderer>(render, *root);
    root->SetRenderer(ui.get());
  }
  ~BehindWorld() { root->SetRenderer(nullptr); }

  engine::Camera* MakeCamera(const char* name, float depth) {
    auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    camera->depth = depth;
    return camera;
  }
  // A canvas with one panel of its own red; `half` puts it on the left half of the screen only.
  engine::Canvas* MakeCanvas(float red, int order, bool half = false) {
    engine::GameObject* object = engine::GameObject::Create("Canvas", root->gameObject());
    auto* rt = object->AddComponent<engine::RectTransform>();
    rt->Stretch();
    if (half) rt->anchorMax = {0.5f, 1.0f};
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    object->AddComponent<engine::Image>()->color = {red, 0, 0, 1};
    return canvas;
  }
  // The reds drawn behind the pass of each camera, in pass order.
  std::vector<std::vector<float>> Behind() const {
    std::vector<std::vector<float>> out;
    const engine::FrameDrawList& frame = render.lastFrame();
    for (const auto& pass : frame.cameras) {
      out.emplace_back();
      for (std::uint32_t i = 0; i < pass.underlayCount; ++i)
        out.back().push_back(frame.underlay[pass.firstUnderlay + i].color.x);
    }
    return out;
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
};

using Reds = std::vector<float>;

TEST(BehindCameraTest, ACanvasWithACameraDrawsInsideThatCamerasPassOnly) {
  BehindWorld w;
  engine::Camera* world = w.MakeCamera("World", 0);
  engine::Camera* other = w.MakeCamera("Other", 1);
  engine::Canvas* backdrop = w.MakeCanvas(0.1f, 100);
  engine::Canvas* second = w.MakeCanvas(0.2f, 50, true);
  w.MakeCanvas(0.3f, 8000, true);
  backdrop->worldCamera = world;
  second->worldCamera = world;
  w.Frame();
  // Behind the world camera in sort order; nothing behind the other camera; the flat canvas on top.
  EXPECT_EQ(w.Behind(), (std::vector<Reds>{{0.2f, 0.1f}, {}}));
  EXPECT_EQ(w.backend.overlayReds, (Reds{0.3f}));

  second->worldCamera = other;
  w.Frame();
  EXPECT_EQ(w.Behind(), (std::vector<Reds>{{0.1f}, {0.2f}}));

  // Back to the flat form: over the frame again, in its sort order.
  backdrop->worldCamera = nullptr;
  w.Frame();
  EXPECT_EQ(w.Behind(), (std::vector<Reds>{{}, {0.2f}}));
  EXPECT_EQ(w.backend.overlayReds, (Reds{0.1f, 0.3f}));
}

TEST(BehindCameraTest, ABackdropStillTakesTouchesAndFallsBackToFlatWhenItsCameraIsGone) {
  BehindWorld w;
  engine::Camera* world = w.MakeCamera("World", 0);
  engine::Canvas* backdrop = w.MakeCanvas(0.1f, 100);
  engine::Canvas* front = w.MakeCanvas(0.3f, 8000, true);
  backdrop->worldCamera = world;
  w.Frame();
  // The right half is only the backdrop; the left half is the front canvas's.
  EXPECT_EQ(w.root->Raycast({700, 300}), backdrop->gameObject());
  EXPECT_EQ(w.root->Raycast({100, 300}), front->gameObject());

  engine::Destroy(world->gameObject());
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.Behind(), (std::vector<Reds>{}));
  EXPECT_EQ(w.backend.overlayReds, (Reds{0.1f, 0.3f}));
}

}  // namespace

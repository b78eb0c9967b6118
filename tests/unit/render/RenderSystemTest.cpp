#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TintEffect.h"

namespace engine {
namespace {

// A headless frame: the null backend counts what the render system hands it, and the draw list of the
// last frame shows what would have been drawn.
class RenderSystemTest : public ::testing::Test {
 protected:
  // Attaching is what makes engine.Frame draw. The camera stands at z = -10 and looks along +z, so
  // objects near the origin are in view.
  void SetUp() override {
    render.AttachTo(engine);
    cameraObject = GameObject::Create("Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
  }

  // The boxes share one mesh, so a test tells them apart by model matrix or material. Without a
  // material argument the renderer gets a null one and is still drawn.
  MeshRenderer* AddBox(const char* name, glm::vec3 position, MaterialPtr material = nullptr) {
    GameObject* object = GameObject::Create(name);
    object->transform().setPosition(position);
    return object->AddComponent<MeshRenderer>(box, std::move(material));
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }
  const FrameDrawList& frame() const { return render.lastFrame(); }

  // The order of these members matters: they are destroyed in reverse, so the render system goes
  // before the backend it refers to and the engine it is attached to.
  Engine engine;
  NullBackend backend{{800, 600}};
  RenderSystem render{backend};
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  MeshPtr box = MeshBuilder::Box({1, 1, 1});
};

TEST_F(RenderSystemTest, DrawsOnlyRenderersThatAreLiveAndInView) {
  MeshRenderer* shown = AddBox("shown", {0, 0, 0});
  MeshRenderer* disabled = AddBox("disabled", {1, 0, 0});
  disabled->setEnabled(false);
  MeshRenderer* inactive = AddBox("inactive", {-1, 0, 0});
  inactive->gameObject()->SetActive(false);
  AddBox("behind the camera", {0, 0, -20});
  AddBox("far off to the side", {200, 0, 0});
  AddBox("no mesh", {0, 1, 0})->mesh = nullptr;
  MeshRenderer* hiddenLayer = AddBox("other layer", {0, -1, 0});
  hiddenLayer->gameObject()->setLayer(8);
  // Clears bit 8 of the mask, which hides layer 8 from this camera and leaves the other layers
  // visible.
  camera->cullingMask = ~(1u << 8);

  Frame();
  ASSERT_EQ(frame().cameras.size(), 1u);
  ASSERT_EQ(frame().items.size(), 1u);
  // The matrix identifies the box: the candidates stand at different positions.
  EXPECT_EQ(frame().items[0].model, shown->transform().localToWorldMatrix());
  EXPECT_EQ(backend.counters().frames, 1);
  EXPECT_EQ(backend.counters().presents, 1);
  // The screen takes its size from the backend, here 800×600, when a frame is drawn.
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);

  // Two boxes come back and one goes, which leaves the 2 items expected at the end.
  disabled->setEnabled(true);
  inactive->gameObject()->SetActive(true);
  Destroy(shown->gameObject());
  Frame();  // the destroyed one is still drawn in the frame it was destroyed in
  Frame();
  EXPECT_EQ(frame().items.size(), 2u);
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndDisabledCamerasNotAtAll) {
  // The fixture's camera was created first but has the highest depth, so the order of creation
  // cannot pass for the order of depth.
  camera->depth = 5;
  auto addCamera = [](const char* name, float depth, glm::vec3 position) {
    GameObject* o = GameObject::Create(name);
    o->transform().setPosition(position);
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    return c;
  };
  addCamera("low", -1, {1, 0, 0});
  addCamera("middle", 2, {2, 0, 0});
  // Its depth of 0 would put it between the first two if it were drawn.
  addCamera("off", 0, {3, 0, 0})->setEnabled(false);
  Frame();
  ASSERT_EQ(frame().cameras.size(), 3u);
  // Cameras are recognised by their positions, which differ for this purpose.
  EXPECT_EQ(frame().cameras[0].position, glm::vec3(1, 0, 0));
  EXPECT_EQ(frame().cameras[1].position, glm::vec3(2, 0, 0));
  EXPECT_EQ(frame().cameras[2].position, glm::vec3(0, 0, -10));
  EXPECT_EQ(frame().cameras[2].viewport, glm::ivec4(0, 0, 800, 600));
}

TEST_F(RenderSystemTest, OpaqueDrawsFirstThenTransparentFarthestFirst) {
  auto glass = std::make_shared<Material>();
  glass->transparent = true;
  glass->color.w = 0.5f;
  auto solid = std::make_shared<Material>();
  AddBox("near glass", {0, 0, -5}, glass);
  AddBox("far glass", {0, 0, 5}, glass);
  AddBox("solid", {0, 0, 10}, solid);
  auto overlayLike = std::make_shared<Material>();
  // The lower queue number puts this box first although it is the farthest away, at z = 20.
  overlayLike->setRenderQueue(1000);
  AddBox("early queue", {0, 0, 20}, overlayLike);
  Frame();
  const auto& items = frame().items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].material, overlayLike.get());
  EXPECT_EQ(items[1].material, solid.get());
  // Column 3 of the model matrix is the translation. Seen from z = -10, the glass at z = 5 is 15
  // units away and the one at z = -5 only 5, so the farther is blended first.
  EXPECT_EQ(items[2].model[3].z, 5.0f);
  EXPECT_EQ(items[3].model[3].z, -5.0f);
}

TEST_F(RenderSystemTest, SunIsTheBrightestLightAndShinesAlongItsForward) {
  // Created before the sun, so being first in the scene is not what makes a light the sun.
  GameObject* dim = GameObject::Create("dim");
  dim->AddComponent<Light>()->intensity = 0.2f;
  GameObject* sunObject = GameObject::Create("sun");
  sunObject->transform().setEulerAngles({90, 0, 0});  // straight down
  auto* sun = sunObject->AddComponent<Light>();
  sun->color = {1, 0.5f, 0.25f};
  sun->intensity = 2;
  Frame();
  const SceneLighting& l = frame().lighting;
  EXPECT_NEAR(l.lightDirection.y, -1.0f, 1e-5f);
  // The draw list holds colour times intensity: (1, 0.5, 0.25) · 2 = (2, 1, 0.5).
  EXPECT_EQ(l.lightColor, glm::vec3(2, 1, 0.5f));
  sun->setEnabled(false);
  Frame();
  EXPECT_NEAR(frame().lighting.lightColor.x, 0.2f, 1e-5f) << "the dim light takes over";
}

TEST_F(RenderSystemTest, InstancedRendererIsOneItemWhoseVersionFollowsEdits) {
  GameObject* field = GameObject::Create("field");
  auto* cells = field->AddComponent<InstancedMeshRenderer>();
  cells->mesh = MeshBuilder::Plane({1, 1});
  // The hundred identical instances still make a single draw item.
  for (int i = 0; i < 100; ++i) cells->AddInstance(glm::mat4(1.0f));
  Frame();
  ASSERT_EQ(frame().items.size(), 1u);
  // Copied, because the next frame replaces the list it is read from.
  const std::uint32_t version = frame().items[0].instanceVersion;
  EXPECT_EQ(frame().items[0].instanceCount, 100);
  EXPECT_EQ(frame().items[0].instanceSetId, cells->instanceSetId());
  Frame();
  EXPECT_EQ(frame().items[0].instanceVersion, version) << "untouched, nothing to upload";
  // Changing one instance is enough to change the version, which tells the backend that its
  // uploaded instance data is out of date.
  cells->SetInstanceColor(42, {0.5f, 0.4f, 0.1f, 1});
  Frame();
  EXPECT_NE(frame().items[0].instanceVersion, version);
  EXPECT_EQ(frame().items[0].instances[42].color, glm::vec4(0.5f, 0.4f, 0.1f, 1));
}

// Opaque items go nearest first, so what they cover is refused by the depth test before it is shaded;
// the ground's queue comes after all other opaque items, however near it is.
TEST_F(RenderSystemTest, OpaqueNearestFirstAndTheGroundAfterTheRest) {
  auto groundMaterial = std::make_shared<Material>();
  groundMaterial->setRenderQueue(Material::kGroundQueue);
  AddBox("ground", {0, 0, -8}, groundMaterial);
  AddBox("far", {0, 0, 30});
  AddBox("near", {0, 0, 0});
  AddBox("middle", {0, 0, 12});
  auto glass = std::make_shared<Material>();
  glass->transparent = true;
  AddBox("glass", {0, 0, 5}, glass);
  Frame();
  const auto& items = frame().items;
  ASSERT_EQ(items.size(), 5u);
  const float expected[] = {0, 12, 30, -8, 5};
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].model[3].z, expected[i]) << "item " << i;
}

// A backend that shows its frames, as the GL one does, for what only such a backend is given.
class ShowingBackend : public NullBackend {
 public:
  using NullBackend::NullBackend;
  bool showsFrames() const override { return true; }
};

// Instances out of the camera's view or scaled to nothing (a cut tuft) are left out of the draw of a
// backend that shows frames, the rest keep their order; a set drawn whole is handed over as it is, so its
// buffer is not sent again. A headless backend, which runs no vertex stage, always gets the whole set.
TEST_F(RenderSystemTest, InstancesOutOfViewOrScaledToNothingAreLeftOut) {
  ShowingBackend showing{{800, 600}};
  RenderSystem shown{showing};
  shown.AttachTo(engine);
  auto* cells = GameObject::Create("field")->AddComponent<InstancedMeshRenderer>();
  cells->mesh = MeshBuilder::Box({1, 1, 1});
  const glm::vec4 shownColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  cells->AddInstance(glm::translate(glm::mat4(1.0f), {-1, 0, 0}), shownColors[0]);
  cells->AddInstance(glm::translate(glm::mat4(1.0f), {0, 0, -30}));  // behind the camera
  cells->AddInstance(glm::translate(glm::mat4(1.0f), {0, 0, 1}), shownColors[1]);
  cells->AddInstance(glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 2}), glm::vec3(0.0f)));
  cells->AddInstance(glm::translate(glm::mat4(1.0f), {500, 0, 0}));  // far off to the side
  cells->AddInstance(glm::translate(glm::mat4(1.0f), {1, 0, 0}), shownColors[2]);
  Frame();
  ASSERT_EQ(frame().items.size(), 1u);
  EXPECT_EQ(frame().items[0].instanceCount, 6) << "headless: the whole set";
  ASSERT_EQ(shown.lastFrame().items.size(), 1u);
  const DrawItem& culled = shown.lastFrame().items[0];
  ASSERT_EQ(culled.instanceCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(culled.instances[i].color, shownColors[i]) << "instance " << i;
  EXPECT_NE(culled.instanceVersion, cells->instanceVersion()) << "a list of its own";
  const std::uint32_t firstVersion = culled.instanceVersion;
  Frame();
  EXPECT_NE(shown.lastFrame().items[0].instanceVersion, firstVersion) << "made again, sent again";

  for (int i : {1, 3, 4}) cells->SetInstance(i, glm::mat4(1.0f), glm::vec4(1.0f));
  Frame();
  ASSERT_EQ(shown.lastFrame().items.size(), 1u);
  EXPECT_EQ(shown.lastFrame().items[0].instanceCount, 6);
  EXPECT_EQ(shown.lastFrame().items[0].instances, cells->instances().data());
  EXPECT_EQ(shown.lastFrame().items[0].instanceVersion, cells->instanceVersion());

  for (int i = 0; i < 6; ++i)
    cells->SetInstance(i, glm::scale(glm::mat4(1.0f), glm::vec3(0.0f)), glm::vec4(1));
  Frame();
  EXPECT_TRUE(shown.lastFrame().items.empty()) << "nothing left to draw";
}

TEST_F(RenderSystemTest, EnabledScreenEffectsGetTheirParametersAndAPass) {
  auto* tint = cameraObject->AddComponent<TintEffect>();
  tint->amount = 0.25f;
  tint->color = {1, 0, 0, 1};
  Frame();
  ASSERT_EQ(frame().effects.size(), 1u);
  EXPECT_EQ(frame().cameras[0].effectCount, 1u);
  EXPECT_EQ(frame().effects[0], tint->effectMaterial());
  // The component's fields reach its material during the frame; the test never sets the material
  // itself.
  EXPECT_FLOAT_EQ(tint->effectMaterial()->GetFloat("_Amount"), 0.25f);
  EXPECT_EQ(tint->effectMaterial()->GetVector("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(tint->effectMaterial()->shader()->kind(), Shader::Kind::ScreenEffect);

  tint->setEnabled(false);
  Frame();
  EXPECT_TRUE(frame().effects.empty());
  // A total over both frames: one pass from the first and none from the second, when the effect
  // was off.
  EXPECT_EQ(backend.counters().effectPasses, 1);
}

TEST_F(RenderSystemTest, OverlayIsFilledEachFrameBySourcesAndEmptiedAfterDrawing) {
  int calls = 0;
  // Sources stay registered and run once in each frame, unlike the rectangle added directly below.
  render.AddOverlaySource([&](OverlayList& overlay) {
    ++calls;
    overlay.AddRect({10, 10, 100, 50}, {1, 1, 1, 0.5f});
  });
  render.overlay().AddRect({0, 0, 5, 5}, {0, 0, 0, 1});  // direct, for this frame only
  Frame();
  Frame();
  EXPECT_EQ(calls, 2);
  // Two quads come from the source, one per frame, and one from the direct rectangle, which would
  // be counted twice if the list were not emptied.
  EXPECT_EQ(backend.counters().overlayQuads, 3);
  EXPECT_TRUE(render.overlay().empty());
}

TEST_F(RenderSystemTest, TexturesHaveIdsSizesAndBoundedUpdates) {
  // Four bytes per pixel for the 4×8 texture; the smaller uploads below read just the start of
  // this buffer.
  const std::vector<std::uint8_t> pixels(4 * 8 * 4, 255);
  const TextureId a = render.CreateTexture(4, 8, pixels.data());
  const TextureId b = render.CreateTexture(2, 2, pixels.data());
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // A size of zero is refused, and id 0 stands for no texture.
  EXPECT_EQ(render.CreateTexture(0, 4, pixels.data()), 0u);
  EXPECT_EQ(render.textureSize(a), glm::ivec2(4, 8));
  // Offset and size reach the edges exactly: 1 + 3 = 4 across and 2 + 6 = 8 down. In the next call
  // 2 + 3 = 5 exceeds the width of 4, and the whole update is rejected.
  EXPECT_TRUE(render.UpdateTexture(a, 1, 2, 3, 6, pixels.data()));
  EXPECT_FALSE(render.UpdateTexture(a, 2, 0, 3, 1, pixels.data())) << "past the right edge";
  render.DestroyTexture(a);
  // A destroyed id stays harmless to ask about: its size reads as zero and updates to it return
  // false.
  EXPECT_EQ(render.textureSize(a), glm::ivec2(0));
  EXPECT_FALSE(render.UpdateTexture(a, 0, 0, 1, 1, pixels.data()));
  EXPECT_FALSE(render.Screenshot("/tmp/never-written.png")) << "headless frames have no pixels";
}

TEST_F(RenderSystemTest, ARenderSystemGoneBeforeTheEngineNoLongerDraws) {
  NullBackend other;
  {
    // A second system on the same engine, with its own backend so that its frames are counted
    // apart from the fixture's.
    RenderSystem shortLived(other);
    shortLived.AttachTo(engine);
    Frame();
    EXPECT_EQ(other.counters().frames, 1);
  }
  // The destructor has to unhook the system from the engine, or this frame would call into a dead
  // object. The count stays at 1.
  Frame();
  EXPECT_EQ(other.counters().frames, 1);
}

}  // namespace
}  // namespace engine

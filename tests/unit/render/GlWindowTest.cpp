#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageIO.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TintEffect.h"
#include "engine/render/Window.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace engine {
namespace {

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// The GL driver is loaded and unloaded behind our back; once unloaded, the leak checker cannot name it
// and so cannot apply the driver suppressions (lsan.supp). Pinning it keeps its name on its allocations.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        for (const char* driver : {"/dri/", "GLX_mesa", "libLLVM", "gallium", "glapi"}) {
          if (name.find(driver) != std::string::npos) {
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        }
        return 0;
      },
      nullptr);
}

constexpr char kNeedsDisplay[] =
    "DISPLAY is not set: this test draws in a real window (scripts/test.sh starts Xvfb)";

// A 320×180 window drawn through the GL backend by a render system attached to an engine, on Mesa's
// software rasteriser (the same pixels on every machine that runs the suite). The members are made in
// this order, the driver pinned once the backend has loaded it.
struct GlScene {
  explicit GlScene(const char* title)
      : window((setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0), WindowConfig{title, 320, 180, false, false, false})),
        backend(window),
        driverPinned((KeepGlDriverLoaded(), true)),
        render(backend) {
    render.AttachTo(engine);
  }
  Engine engine;
  Window window;
  GlBackend backend;
  bool driverPinned;
  RenderSystem render;
};

int Channel(float value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void ExpectPixel(const PixelImage& image, int x, int yFromBottom, const glm::vec3& expected, int tolerance,
                 const char* what) {
  const std::uint8_t* p = image.PixelAt(x, image.height - 1 - yFromBottom);
  EXPECT_NEAR(p[0], Channel(expected.x), tolerance) << what;
  EXPECT_NEAR(p[1], Channel(expected.y), tolerance) << what;
  EXPECT_NEAR(p[2], Channel(expected.z), tolerance) << what;
}

// A real window under the test display (Xvfb with Mesa's software GL): clear colour, a lit box, a 2D quad
// and a full-screen effect, read back from PNG screenshots.
TEST(GlWindow, ScreenshotShowsClearColourLitBoxOverlayAndEffect) {
  if (!HaveDisplay()) MOWRACE_SKIP_UNLESS_REQUIRED(kNeedsDisplay);
  GlScene gl("render test");
  Engine& engine = gl.engine;
  GlBackend& backend = gl.backend;
  RenderSystem& render = gl.render;

  RenderSettings& settings = RenderSettings::Get();
  const RenderSettings saved = settings;
  settings.fog = false;
  settings.ambientSkyColor = {0.3f, 0.3f, 0.4f};
  settings.ambientGroundColor = {0.1f, 0.1f, 0.0f};
  settings.ambientIntensity = 1.0f;

  const glm::vec3 clear(0.2f, 0.4f, 0.6f);
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform().setPosition({0, 0, -5});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = {clear, 1.0f};

  const glm::vec3 lightDirection = glm::normalize(glm::vec3(1, -1, 2));
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform().LookAt(lightDirection);
  auto* sun = sunObject->AddComponent<Light>();
  sun->color = {1.0f, 0.9f, 0.8f};
  sun->intensity = 0.8f;

  const glm::vec3 boxColor(0.8f, 0.5f, 0.3f);
  GameObject* boxObject = GameObject::Create("Box");
  boxObject->AddComponent<MeshRenderer>(MeshBuilder::Box({2, 2, 2}, {boxColor, 1.0f}), nullptr);

  // A green texture at half strength over the bottom-left corner region (screen y counts from the bottom).
  std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 3] = 255;
  const TextureId texture = render.CreateTexture(4, 4, pixels.data());
  // A coverage texture (the glyph atlas's kind) at half coverage, tinted red: white × alpha × tint.
  const std::vector<std::uint8_t> coverage(4 * 4, 128);
  const TextureId glyphs = render.CreateCoverageTexture(4, 4, coverage.data());
  ASSERT_NE(glyphs, 0u);
  render.AddOverlaySource([&](OverlayList& overlay) {
    overlay.AddImage({20, 30, 40, 20}, texture, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
    overlay.AddImage({240, 30, 40, 20}, glyphs, {0, 0, 1, 1}, {1, 0, 0, 1});
  });

  engine.Frame(1.0f / 60.0f);
  const auto dir = mowrace::test::MakeTempDir("render-screenshot");
  ASSERT_TRUE(render.Screenshot(dir / "frame.png"));
  const auto image = ImageIO::Load(dir / "frame.png");
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 180);

  ExpectPixel(*image, 0, 0, clear, 1, "bottom-left corner");
  ExpectPixel(*image, 319, 0, clear, 1, "bottom-right corner");
  ExpectPixel(*image, 0, 179, clear, 1, "top-left corner");
  ExpectPixel(*image, 319, 179, clear, 1, "top-right corner");

  // The centre sees the box's front face (normal -z): hemisphere ambient halfway between ground and sky,
  // plus the sun by the cosine of its angle to the face.
  const float facing = glm::dot(glm::vec3(0, 0, -1), -lightDirection);
  const glm::vec3 ambient = glm::mix(settings.ambientGroundColor, settings.ambientSkyColor, 0.5f);
  const glm::vec3 lit = boxColor * (ambient + sun->color * sun->intensity * facing);
  ASSERT_GT(facing, 0.5f);
  ExpectPixel(*image, 160, 90, lit, 3, "centre: the lit box");
  ExpectPixel(*image, 40, 40, glm::mix(clear, glm::vec3(0, 1, 0), 0.5f), 2, "overlay quad");
  ExpectPixel(*image, 40, 55, clear, 1, "just above the overlay quad");
  ExpectPixel(*image, 260, 40, glm::mix(clear, glm::vec3(1, 0, 0), 128.0f / 255.0f), 2, "coverage quad");
  EXPECT_EQ(backend.drawCallsLastFrame(), 3) << "the box and one overlay batch per texture";

  auto* tint = cameraObject->AddComponent<TintEffect>();
  tint->color = {1, 1, 1, 1};
  tint->amount = 0.5f;
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(render.Screenshot(dir / "tinted.png"));
  const auto tinted = ImageIO::Load(dir / "tinted.png");
  ASSERT_TRUE(tinted.has_value());
  ExpectPixel(*tinted, 0, 179, glm::mix(clear, glm::vec3(1), 0.5f), 2, "tinted corner");
  ExpectPixel(*tinted, 160, 90, glm::mix(lit, glm::vec3(1), 0.5f), 3, "tinted box");
  EXPECT_EQ(backend.drawCallsLastFrame(), 4) << "and the effect's full-screen pass";
  // The 2D layer goes over the effect, untouched by it.
  ExpectPixel(*tinted, 40, 40, glm::mix(glm::mix(clear, glm::vec3(1), 0.5f), glm::vec3(0, 1, 0), 0.5f), 2,
              "overlay over the tint");

  settings = saved;
  std::filesystem::remove_all(dir);
}

// The sky is drawn after the opaque objects, only where none of them drew, and before the blended ones:
// every pixel must come out as with the sky drawn first and then covered. The same view is drawn with
// and without the objects, and outside them the pictures must agree exactly.
TEST(GlWindow, SkyShowsWhereNoOpaqueObjectDrewAndThroughBlendedOnes) {
  if (!HaveDisplay()) MOWRACE_SKIP_UNLESS_REQUIRED(kNeedsDisplay);
  GlScene gl("sky test");
  Engine& engine = gl.engine;
  RenderSystem& render = gl.render;
  RenderSettings& settings = RenderSettings::Get();
  const RenderSettings saved = settings;
  settings.fog = false;

  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform().setPosition({0, 0.5f, -5});
  cameraObject->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::Skybox;
  const auto dir = mowrace::test::MakeTempDir("render-sky");
  const auto shoot = [&](const char* name) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(render.Screenshot(dir / name));
    auto image = ImageIO::Load(dir / name);
    EXPECT_TRUE(image.has_value());
    return image.value_or(PixelImage{});
  };
  const PixelImage sky = shoot("sky.png");

  const glm::vec3 boxColor(1.0f, 0.0f, 0.0f);
  GameObject* box = GameObject::Create("Box");
  auto* boxRenderer = box->AddComponent<MeshRenderer>(MeshBuilder::Box({2, 2, 2}, {boxColor, 1.0f}), nullptr);
  auto unlit = std::make_shared<Material>();
  unlit->lit = false;
  boxRenderer->material = unlit;
  auto glass = std::make_shared<Material>();
  glass->lit = false;
  glass->transparent = true;
  GameObject* pane = GameObject::Create("Pane");
  pane->transform().setPosition({-3.0f, 0.5f, 0});
  pane->AddComponent<MeshRenderer>(MeshBuilder::Box({1.5f, 1.5f, 0.1f}, {1, 1, 0, 0.5f}), glass);
  const PixelImage scene = shoot("scene.png");
  ASSERT_EQ(scene.width, sky.width);
  ASSERT_EQ(scene.height, sky.height);

  ExpectPixel(scene, 160, 90, boxColor, 1, "the box, never the sky");
  // The yellow pane is left of the box on the screen: the sky shows through it at half strength.
  int paneX = -1;
  for (int x = 0; x < 150 && paneX < 0; ++x) {
    const std::uint8_t* p = scene.PixelAt(x, 90);
    const std::uint8_t* s = sky.PixelAt(x, 90);
    if (p[2] + 40 < s[2]) paneX = x + 5;
  }
  ASSERT_GE(paneX, 0) << "the yellow pane is drawn";
  const std::uint8_t* s = sky.PixelAt(paneX, 90);
  const glm::vec3 under(s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f);
  ExpectPixel(scene, paneX, scene.height - 1 - 90, glm::mix(under, glm::vec3(1, 1, 0), 0.5f), 2,
              "the pane over the sky");
  // Everywhere away from the two objects the sky is exactly what it is alone.
  int differing = 0;
  for (int y = 0; y < scene.height; ++y) {
    for (int x = 0; x < scene.width; ++x) {
      const std::uint8_t* a = scene.PixelAt(x, y);
      const std::uint8_t* b = sky.PixelAt(x, y);
      const bool onObject = a[0] > b[0] + 8 || a[2] + 8 < b[2];
      if (!onObject && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);

  settings = saved;
  std::filesystem::remove_all(dir);
}

// The sky's gradient is read from a ramp by the height of each pixel's view direction: whichever way the
// camera looks (up, down, tilted), every pixel is within a level or two of the gradient worked out exactly.
TEST(GlWindow, SkyFollowsTheExactGradientWhereverTheCameraLooks) {
  if (!HaveDisplay()) MOWRACE_SKIP_UNLESS_REQUIRED(kNeedsDisplay);
  GlScene gl("sky gradient test");
  Engine& engine = gl.engine;
  RenderSystem& render = gl.render;
  const RenderSettings& settings = RenderSettings::Get();

  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform().setPosition({3, 2, -4});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::Skybox;
  const auto dir = mowrace::test::MakeTempDir("render-sky-gradient");
  const struct {
    const char* what;
    glm::vec3 lookAt, up;
  } views[] = {
      {"level with the horizon", {3, 2, 10}, {0, 1, 0}},
      {"up into the sky", {3, 12, 2}, {0, 1, 0}},
      {"down at the ground", {3, -10, 0}, {0, 1, 0}},
      {"tilted over the horizon", {10, 3, 6}, {0.5f, 1, 0}},
  };
  for (const auto& view : views) {
    cameraObject->transform().LookAt(view.lookAt, view.up);
    engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(render.Screenshot(dir / "sky.png"));
    const auto image = ImageIO::Load(dir / "sky.png");
    ASSERT_TRUE(image.has_value());
    int worst = 0;
    for (int y = 0; y < image->height; y += 3) {
      for (int x = 0; x < image->width; x += 3) {
        const float h = camera->ScreenPointToRay({x + 0.5f, y + 0.5f}).direction.y;
        const glm::vec3 expected =
            h >= 0.0f ? glm::mix(settings.skyHorizonColor, settings.skyTopColor, std::pow(h, 0.6f))
                      : glm::mix(settings.skyHorizonColor, settings.skyGroundColor, std::pow(-h, 0.4f));
        const std::uint8_t* p = image->PixelAt(x, image->height - 1 - y);
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - Channel(expected[c])));
      }
    }
    EXPECT_LE(worst, 2) << view.what;
  }
  std::filesystem::remove_all(dir);
}

// The 2D layer leaves out what would not change a pixel (fully clear quads, quads off the screen or in an
// empty clip) and draws a run of only solid-colour quads without blending: the quads left between the
// clipped ones join into one draw, and every pixel is what blending them all would give.
TEST(GlWindow, OverlaySkipsClearQuadsAndDrawsSolidOnesUnblended) {
  if (!HaveDisplay()) MOWRACE_SKIP_UNLESS_REQUIRED(kNeedsDisplay);
  GlScene gl("overlay test");
  Engine& engine = gl.engine;
  GlBackend& backend = gl.backend;
  RenderSystem& render = gl.render;

  const glm::vec3 clear(0.2f, 0.3f, 0.4f);
  GameObject* cameraObject = GameObject::Create("Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = glm::vec4(clear, 1.0f);
  const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 0.5f);
  render.AddOverlaySource([&](OverlayList& overlay) {
    overlay.AddRect({10, 10, 40, 40}, red);
    OverlayQuad invisible{{60, 10, 40, 40}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    invisible.clip = {0, 0, 200, 100};
    overlay.Add(invisible);
    overlay.AddRect({110, 10, 40, 40}, red);
    overlay.AddRect({400, 10, 40, 40}, red);  // off the screen
    OverlayQuad emptyClip{{160, 10, 40, 40}, {0, 0, 1, 1}, red};
    emptyClip.clip = {160, 10, 0, 40};
    overlay.Add(emptyClip);
    overlay.AddRect({210, 10, 40, 40}, green);
    overlay.AddRect({230, 30, 40, 40}, red);                     // over the green one
    OverlayQuad solidRun{{20, 100, 40, 40}, {0, 0, 1, 1}, red};  // a draw of its own, unblended
    solidRun.clip = {0, 0, 320, 180};
    overlay.Add(solidRun);
  });

  engine.Frame(1.0f / 60.0f);
  const auto dir = mowrace::test::MakeTempDir("render-overlay");
  ASSERT_TRUE(render.Screenshot(dir / "frame.png"));
  const auto image = ImageIO::Load(dir / "frame.png");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(backend.drawCallsLastFrame(), 2) << "the clipped quads that show nothing are left out";
  ExpectPixel(*image, 40, 120, red, 0, "a draw of solid red alone");
  ExpectPixel(*image, 40, 150, clear, 1, "above it");
  ExpectPixel(*image, 30, 30, red, 0, "solid red");
  ExpectPixel(*image, 80, 30, clear, 1, "under the clear quad");
  ExpectPixel(*image, 130, 30, red, 0, "solid red after the clear quad");
  ExpectPixel(*image, 180, 30, clear, 1, "a quad in an empty clip");
  ExpectPixel(*image, 215, 15, glm::mix(clear, glm::vec3(0, 1, 0), 0.5f), 2, "translucent green");
  ExpectPixel(*image, 240, 40, red, 0, "solid red over the green");
  std::filesystem::remove_all(dir);
}

// The ground is drawn after what stands on it (so its hidden pixels are never shaded) and must still look
// as if it were drawn first: a mat lying on it at exactly its depth (the same triangles) shows, as it does
// when drawn after the ground. Meshes marked no longer readable give their arrays back once uploaded (out
// of view too) and go on drawing.
TEST(GlWindow, GroundDrawnLastLooksAsIfDrawnFirst) {
  if (!HaveDisplay()) MOWRACE_SKIP_UNLESS_REQUIRED(kNeedsDisplay);
  GlScene gl("ground test");
  Engine& engine = gl.engine;
  RenderSystem& render = gl.render;

  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform().setPosition({0, 6, -6});
  cameraObject->transform().LookAt({0, 0, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::Skybox;
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform().LookAt(glm::normalize(glm::vec3(1, -2, 1)));
  sunObject->AddComponent<Light>()->intensity = 0.9f;

  MeshPtr groundMesh = MeshBuilder::Box({12, 0.2f, 12}, {0.5f, 0.4f, 0.3f, 1});
  // The mat: the ground's own upward faces in blue, so every one of its pixels ties with the ground's.
  // An unused vertex far behind moves its centre away, so it sorts after the ground in the same queue.
  auto matMesh = std::make_shared<Mesh>();
  std::vector<glm::vec3> matVertices = groundMesh->vertices();
  std::vector<std::uint32_t> matTriangles;
  for (std::size_t t = 0; t + 2 < groundMesh->triangles().size(); t += 3)
    if (groundMesh->normals()[groundMesh->triangles()[t]].y > 0.9f)
      matTriangles.insert(matTriangles.end(),
                          groundMesh->triangles().begin() + static_cast<std::ptrdiff_t>(t),
                          groundMesh->triangles().begin() + static_cast<std::ptrdiff_t>(t + 3));
  ASSERT_FALSE(matTriangles.empty());
  matVertices.push_back({0, 0, 40});
  std::vector<glm::vec3> matNormals = groundMesh->normals();
  matNormals.push_back({0, 1, 0});
  matMesh->setVertices(std::move(matVertices));
  matMesh->setNormals(std::move(matNormals));
  matMesh->SetColor({0.1f, 0.2f, 0.9f, 1});
  matMesh->setTriangles(std::move(matTriangles));

  const int groundVertices = groundMesh->vertexCount();
  groundMesh->MarkNoLongerReadable();
  auto groundMaterial = std::make_shared<Material>();
  for (auto [name, mesh, material] : {std::tuple{"Ground", groundMesh, groundMaterial},
                                      std::tuple{"Mat", MeshPtr(matMesh), MaterialPtr()}}) {
    GameObject* object = GameObject::Create(name);
    object->transform().setPosition({0, -0.1f, 0});
    object->AddComponent<MeshRenderer>(mesh, material);
  }

  // Scenery out of view is uploaded all the same, so its arrays go too.
  MeshPtr behindMesh = MeshBuilder::Box({1, 1, 1});
  behindMesh->MarkNoLongerReadable();
  GameObject* behind = GameObject::Create("Behind the camera");
  behind->transform().setPosition({0, 6, -30});
  behind->AddComponent<MeshRenderer>(behindMesh, nullptr);

  const auto dir = mowrace::test::MakeTempDir("render-ground");
  const auto shoot = [&](const char* name) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(render.Screenshot(dir / name));
    auto image = ImageIO::Load(dir / name);
    EXPECT_TRUE(image.has_value());
    return image.value_or(PixelImage{});
  };
  const PixelImage first = shoot("ground-first.png");
  ASSERT_EQ(render.lastFrame().items.size(), 2u);
  EXPECT_EQ(render.lastFrame().items[0].mesh, groundMesh.get()) << "the ground first, in its queue";
  EXPECT_TRUE(groundMesh->vertices().empty()) << "uploaded, the arrays are given back";
  EXPECT_EQ(groundMesh->vertexCount(), groundVertices);
  EXPECT_TRUE(behindMesh->vertices().empty()) << "not drawn, but uploaded and given back";

  groundMaterial->setRenderQueue(Material::kGroundQueue);
  const PixelImage last = shoot("ground-last.png");
  ASSERT_EQ(render.lastFrame().items.size(), 2u);
  EXPECT_EQ(render.lastFrame().items[1].mesh, groundMesh.get()) << "the ground last";
  ASSERT_EQ(first.width, last.width);
  ASSERT_EQ(first.height, last.height);
  int differing = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x)
      if (std::memcmp(first.PixelAt(x, y), last.PixelAt(x, y), 3) != 0) ++differing;
  EXPECT_EQ(differing, 0) << "the ground drawn last gives the same picture";
  const glm::ivec2 centre(camera->WorldToScreenPoint({0, 0, 0}));
  const std::uint8_t* p = last.PixelAt(centre.x, last.height - 1 - centre.y);
  EXPECT_GT(p[2], p[0] + 60) << "the blue mat, not the brown ground under it";

  std::filesystem::remove_all(dir);
}

TEST(GlWindow, NoDisplayIsAnErrorCarryingSdlsReason) {
  // An X display that does not exist, and no other video driver to fall back on.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", ":4321", 1);
  try {
    Window window;
    FAIL() << "a window opened without a display";
  } catch (const WindowError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("cannot open a window"), std::string::npos) << message;
    EXPECT_GT(message.size(), std::string("cannot open a window: ").size() + 5) << "SDL's reason is missing";
  }
}

// A real window on the test display (Xvfb): asked for more than the display has, it opens inside it, and
// the window itself refuses to be made smaller than the minimum.
TEST(GlWindow, ARealWindowOpensInsideTheDisplayAndKeepsItsMinimum) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    MOWRACE_SKIP_UNLESS_REQUIRED(
        "DISPLAY is not set: this test opens a real window (scripts/test.sh starts Xvfb)");
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  WindowConfig config;
  config.title = "placement test";
  config.width = 4000;
  config.height = 3000;
  config.vsync = false;
  Window window(config);
  KeepGlDriverLoaded();
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  int x = 0, y = 0;
  SDL_GetWindowPosition(window.sdlWindow(), &x, &y);
  const glm::ivec2 size = window.size();
  EXPECT_GE(x, usable.x);
  EXPECT_GE(y, usable.y);
  EXPECT_LE(x + size.x, usable.x + usable.w);
  EXPECT_LE(y + size.y, usable.y + usable.h);
  EXPECT_EQ(window.placement().size, size);

  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(window.sdlWindow(), &minW, &minH);
  EXPECT_EQ(minW, std::min(Window::kMinimumWidth, size.x));
  EXPECT_EQ(minH, std::min(Window::kMinimumHeight, size.y));
  SDL_SetWindowSize(window.sdlWindow(), 200, 150);
  const glm::ivec2 shrunk = window.size();
  EXPECT_GE(shrunk.x, minW);
  EXPECT_GE(shrunk.y, minH);
}

// F11 and Alt+Enter switch full screen at the next Swap; the windowed rectangle is kept for next time.
TEST(GlWindow, F11AndAltEnterSwitchFullScreenAndKeepTheWindowedPlace) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    MOWRACE_SKIP_UNLESS_REQUIRED(
        "DISPLAY is not set: this test opens a real window (scripts/test.sh starts Xvfb)");
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  WindowConfig config;
  config.title = "full screen test";
  config.width = 640;
  config.height = 360;
  config.vsync = false;
  Window window(config);
  KeepGlDriverLoaded();
  const WindowPlacement windowed = window.placement();
  ASSERT_FALSE(windowed.fullscreen);

  auto press = [&window](SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window.sdlWindow());
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    window.Swap();
  };
  press(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(window.fullscreen());
  EXPECT_NE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_TRUE(window.placement().fullscreen);
  EXPECT_EQ(window.placement().size, windowed.size) << "full screen keeps the windowed size to return to";

  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  press(SDLK_RETURN, KMOD_NONE);  // Enter alone is the game's
  EXPECT_FALSE(window.fullscreen());
}

}  // namespace
}  // namespace engine

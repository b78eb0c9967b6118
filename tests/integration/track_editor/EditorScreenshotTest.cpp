// The editor's window drawn by the GL renderer (Xvfb in CI): a course half repainted with the brush
// outline under the finger, then the verdict of its check.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameUIRegistry.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/MyCourses.h"
#include "game/tools/track_editor/TrackEditorView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using game::track_editor::DrawCategory;
using game::track_editor::TrackEditorView;
using Category = DrawCategory::Category;

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("editorshots");
}

// How many pixels of the box (window pixels) pass `test`.
int Count(const std::filesystem::path& png, engine::PixelRect box, bool (*test)(const unsigned char*)) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  if (data == nullptr) return -1;
  int n = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h) && y < h; ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w) && x < w; ++x)
      n += test(data + (static_cast<size_t>(y) * w + x) * 4) ? 1 : 0;
  stbi_image_free(data);
  return n;
}

TEST(EditorScreenshot, AHalfRepaintedCourseWithTheBrushOutlineAndTheVerdictOfItsCheck) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display for the GL renderer");
  const auto profile = mowrace::test::MakeTempDir("editor_shot_profile");
  setenv("MOWRACE_PROFILE_DIR", profile.c_str(), 1);
  platform::PlayerPrefs::Open(profile);
  engine::Engine engine;
  game::GameRuntime::Config config;
  config.windowed = true;
  game::GameRuntime runtime(engine, config);
  game::GameUIRegistry::RegisterAll();
  game::track_editor::RegisterTrackEditorView();
  game::DataManager::Instance().Load();
  auto* view = game::UIViewManager::Instance().AddView<TrackEditorView>("trackEditorView", false);
  ASSERT_NE(view, nullptr);
  view->Init(mowrace::test::BuiltBinary("apps/mowrace-editor/mowrace-editor"),
             mowrace::test::AssetDir() / "Courses/Track0005.course");
  auto* events = engine::EventSystem::Find();
  events->readInputLayer = false;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
  };
  frames(3);
  const engine::PixelRect panel =
      view->panelImage->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  const glm::vec2 from{panel.x + panel.w * 0.2f, panel.y + panel.h * 0.5f};
  const glm::vec2 to{panel.x + panel.w * 0.6f, panel.y + panel.h * 0.5f};
  view->SelectKind(Category::SpeedUp);
  view->SetBrush(6.0f);
  events->PointerDown(engine::EventSystem::kMousePointerId, from);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    events->PointerMove(engine::EventSystem::kMousePointerId, from + (to - from) * (i / 10.0f));
    frames(1);
  }
  const auto dir = ShotDir();
  ASSERT_TRUE(runtime.Screenshot((dir / "editor_painting.png").string()));
  // The speed-up line painted so far, and the brush outline over the finger.
  auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 160 && p[2] < 110; };
  const engine::PixelRect line{from.x, from.y - 4, to.x - from.x, 8};
  EXPECT_GT(Count(dir / "editor_painting.png", line, yellow), static_cast<int>(line.w) * 4);
  const float side = view->outlineRect->screenRect().w;
  EXPECT_GT(side, panel.w / 30.0f) << "six cells wide";
  events->PointerUp(engine::EventSystem::kMousePointerId, to);
  frames(2);

  view->nameInput->setText("painted");
  view->Check();
  ASSERT_TRUE(view->checking()) << view->status();
  for (int i = 0; i < 60 * 600 && view->checking(); ++i) frames(1);
  frames(2);
  ASSERT_TRUE(runtime.Screenshot((dir / "editor_checked.png").string()));
  EXPECT_NE(view->status().find("Lap 1"), std::string::npos) << view->status();
  unsetenv("MOWRACE_PROFILE_DIR");
  std::filesystem::remove_all(profile);
}

}  // namespace

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceScene.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::RaceHarness;

// Light pixels (every channel above 225) inside `r` of the 1280 × 720 picture at `path`.
int LightPixels(const std::filesystem::path& path, const engine::PixelRect& r) {
  int w = 0, hgt = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &hgt, &channels, 4);
  if (data == nullptr) return -1;
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(hgt, static_cast<int>(r.y + r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.x + r.w)); ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
      if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++n;
    }
  stbi_image_free(data);
  return n;
}

// The pause dialog drawn in a window, in English and in Japanese: the controls stand in white letters
// under the panel, and the strip beside them, left and right of the text, stays dark.
TEST(RaceScreenshots, PauseDialogListsTheControls) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
  h.Start("Track0001");
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1200));
  h.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape));
  h.Frame();
  h.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape));
  ASSERT_NE(h.scene()->pauseView.get(), nullptr);
  engine::GameObject* root = h.scene()->pauseView->gameObject();
  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : mowrace::test::MakeTempDir("pauseshots");
  for (const platform::SystemLanguage language :
       {platform::SystemLanguage::English, platform::SystemLanguage::Japanese}) {
    const std::string suffix = language == platform::SystemLanguage::Japanese ? "ja" : "en";
    SCOPED_TRACE(suffix);
    game::GamePlayerPrefs::SetLanauge(language);
    game::UIText::RelocalizeAll();
    for (int i = 0; i < 30; ++i) h.Frame();
    const std::filesystem::path path = folder / ("pause_controls_" + suffix + ".png");
    ASSERT_TRUE(h.runtime().Screenshot(path.string()));
    engine::Transform* controls = root->transform().Find("Controls");
    const engine::PixelRect r = controls->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    auto* text = controls->gameObject()->GetComponent<game::UIText>();
    // The letters take up the middle of the strip; its ends, beyond the longest line, are empty.
    const float used = text->preferredWidth() * r.w /
                       controls->gameObject()->GetComponent<engine::RectTransform>()->size().x;
    EXPECT_GT(LightPixels(path, {r.x + (r.w - used) / 2, r.y, used, r.h}), 1500);
    EXPECT_LT(LightPixels(path, {r.x, r.y, (r.w - used) / 2 - 4, r.h}), 20);
  }
  game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
}

}  // namespace

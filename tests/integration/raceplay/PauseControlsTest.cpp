#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/BoostButton.h"
#include "game/race/ControllerPanel.h"
#include "game/race/Main.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using mowrace::test::RaceHarness;

bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The pause dialog lists the desktop controls under its panel, in the player's language, on the screen
// and clear of the panel and its buttons at every window shape; in a portrait window, where there is room,
// clear of the dimmed boost button too.
TEST(PauseControls, TheDialogListsTheKeysUnderItsButtons) {
  RaceHarness h;
  h.Start("Track0001");
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1200));
  h.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape));
  h.Frame();
  h.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape));
  h.Frame();
  game::RacePauseView* pause = h.scene()->pauseView.get();
  ASSERT_NE(pause, nullptr);
  engine::GameObject* root = pause->gameObject();
  engine::Transform* controls = root->transform().Find("Controls");
  ASSERT_NE(controls, nullptr);
  auto* text = controls->gameObject()->GetComponent<game::UIText>();
  auto* rect = controls->gameObject()->GetComponent<engine::RectTransform>();
  ASSERT_TRUE(text != nullptr && rect != nullptr);
  EXPECT_TRUE(controls->gameObject()->activeInHierarchy());

  struct Case {
    platform::SystemLanguage language;
    std::vector<std::string> names;  // every control it must name
  };
  const Case cases[] = {
      {platform::SystemLanguage::English, {"steer", "brake", "Shift", "Space", "boost", "Esc", "pause"}},
      {platform::SystemLanguage::Japanese,
       {"ハンドル", "ブレーキ", "Shift", "Space", "ブースト", "Esc", "ポーズ"}}};
  game::RaceView* view = h.scene()->raceView.get();
  ASSERT_TRUE(view != nullptr && view->controllerPanel != nullptr &&
              view->controllerPanel->boostButton != nullptr);
  auto* boost = view->controllerPanel->boostButton->gameObject()->GetComponent<engine::RectTransform>();
  ASSERT_NE(boost, nullptr);
  engine::UIRoot* ui = engine::UIRoot::Find();
  const glm::ivec2 before = ui->screenSize();
  for (const Case& c : cases) {
    game::GamePlayerPrefs::SetLanauge(c.language);
    game::UIText::RelocalizeAll();
    EXPECT_EQ(text->text(), game::Localize("race_pause_controls"));
    for (const std::string& name : c.names) EXPECT_NE(text->text().find(name), std::string::npos) << name;
    for (const glm::ivec2 size :
         {glm::ivec2{800, 600}, glm::ivec2{1024, 768}, glm::ivec2{1280, 720}, glm::ivec2{1920, 1080},
          glm::ivec2{2560, 1080}, glm::ivec2{720, 1280}, glm::ivec2{1080, 1920}}) {
      SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
      ui->SetScreenSize(size);
      ui->LayoutNow();
      const engine::PixelRect r = rect->screenRect();
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= size.x + 0.5f && r.y + r.h <= size.y + 0.5f);
      const engine::Transform* panel = root->transform().Find("Panel");
      EXPECT_FALSE(Overlap(r, panel->gameObject()->GetComponent<engine::RectTransform>()->screenRect()));
      if (size.x < size.y) EXPECT_FALSE(Overlap(r, boost->screenRect()));
      EXPECT_LE(text->preferredWidth(), rect->size().x) << text->text();
      EXPECT_LE(text->preferredHeight(), rect->size().y) << text->text();
    }
  }
  ui->SetScreenSize(before);
  ui->LayoutNow();
  game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
}

}  // namespace

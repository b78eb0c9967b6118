#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayUIRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/UIRoot.h"
#include "game/core/FadeView.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

Pixels Load(const std::filesystem::path& path) {
  Pixels p;
  int channels = 0;
  // Asking for 4 channels makes the buffer four bytes per pixel whatever the file holds;
  // `channels` only receives the file's own count.
  unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4);
  // A failed load returns a picture of width 0, which the test rejects before it reads any pixel.
  if (data == nullptr) return {};
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

// The popup over a dimmed home screen, drawn by the real GL backend in a window, saved as a PNG.
TEST(PopupScreenshotTest, PopupOverFadedScreenWithEnglishAndJapanese) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  engine::Engine engine;
  engine::Window window(engine::WindowConfig{"mowrace ui", 1280, 720, false, false, false});
  engine::GlBackend backend(window);
  engine::RenderSystem render(backend);
  render.AttachTo(engine);
  game::UIViewManager::ResetInstance();
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  auto* root = rootObject->AddComponent<engine::UIRoot>();
  rootObject->AddComponent<engine::EventSystem>();
  engine::OverlayUIRenderer overlay(render, *root);
  root->SetRenderer(&overlay);

  // A stand-in home screen: sky to meadow, a course card.
  engine::GameObject* home = engine::GameObject::Create("Home", rootObject);
  home->AddComponent<engine::RectTransform>()->Stretch();
  home->AddComponent<engine::Canvas>()->sortingOrder = 1000;
  auto* sky = home->AddComponent<engine::Image>();
  sky->color = {0.55f, 0.82f, 0.95f, 1};
  engine::GameObject* meadow = engine::GameObject::Create("Meadow", home);
  auto* mr = meadow->AddComponent<engine::RectTransform>();
  mr->anchorMin = {0, 0.55f};
  mr->anchorMax = {1, 1};
  mr->sizeDelta = {0, 0};
  meadow->AddComponent<engine::Image>()->color = {0.45f, 0.74f, 0.33f, 1};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* card = engine::GameObject::Create("Card", home);
    auto* cr = card->AddComponent<engine::RectTransform>();
    cr->anchorMin = cr->anchorMax = {0.5f, 0.6f};
    cr->anchoredPosition = {(i - 1) * 520.0f, 0};
    cr->sizeDelta = {460, 520};
    auto* ci = card->AddComponent<engine::Image>();
    ci->sprite = engine::Shapes::RoundedRect(36);
    ci->type = engine::Image::Type::Sliced;
    ci->color = {1, 0.97f, 0.9f, 1};
  }

  auto* manager = engine::GameObject::Create("GameSceneManager")->AddComponent<game::GameSceneManager>();
  manager->Init();
  manager->globalMenuView()->Show();
  manager->globalMenuView()->userName->setText("Course Select");
  manager->globalMenuView()->coinValue->setText("12,480");
  manager->tickerView()->Show();
  manager->tickerView()->ticker->Add("Mow every patch for a bonus! 全部刈ってボーナス！");
  // The popup's own dimmer fades the screen behind it.

  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
  const std::filesystem::path dir = std::getenv("MOWRACE_BUILD_DIR") ? std::getenv("MOWRACE_BUILD_DIR") : ".";
  ASSERT_TRUE(render.Screenshot(dir / "ui_popup_before.png"));

  auto* popup = game::UIViewManager::Instance().AddView<game::PopupView>("popupView", true);
  ASSERT_NE(popup, nullptr);
  popup->Init("New Record! 新記録！",
              "You finished Meadow Loop in 1:02.48.\n記録をサーバーに送りますか？\nRival: " +
                  engine::RichText::Escape("<b>MowKing</b>"),
              nullptr, nullptr);
  popup->yesText->setText("Send 送る");
  popup->noText->setText("Later あとで");
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);

  std::filesystem::path out =
      std::filesystem::path(std::getenv("MOWRACE_BUILD_DIR") ? std::getenv("MOWRACE_BUILD_DIR") : ".") /
      "ui_popup_screenshot.png";
  ASSERT_TRUE(render.Screenshot(out));
  // The popup covers the middle of the screen with its panel and its dark text; the screen around it is
  // dimmed. Each region is compared with the same screen before the popup opened.
  const Pixels before = Load(dir / "ui_popup_before.png");
  const Pixels after = Load(out);
  ASSERT_EQ(before.width, after.width);
  ASSERT_GT(before.width, 0);
  const auto region = [&](float x0, float y0, float x1, float y1, auto test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * after.height); y < static_cast<int>(y1 * after.height); ++y)
      for (int x = static_cast<int>(x0 * after.width); x < static_cast<int>(x1 * after.width); ++x)
        if (test(before.At(x, y), after.At(x, y))) ++n;
    return n;
  };
  const auto brightness = [](const unsigned char* p) { return p[0] + p[1] + p[2]; };
  // Text drawn on the panel: dark pixels that were not there before.
  EXPECT_GT(region(0.3f, 0.4f, 0.7f, 0.58f,
                   [&](auto* b, auto* a) { return brightness(a) < 400 && brightness(b) >= 400; }),
            800);
  // The green title band across the top of the panel.
  EXPECT_GT(region(0.25f, 0.23f, 0.75f, 0.32f,
                   [&](auto*, auto* a) { return a[1] > a[0] + 40 && a[1] > a[2] + 40; }),
            5000);
  // The screen around the popup is dimmed.
  EXPECT_GT(
      region(0.0f, 0.9f, 0.1f, 1.0f, [&](auto* b, auto* a) { return brightness(a) + 20 < brightness(b); }),
      1000);
  game::UIViewManager::ResetInstance();
}

}  // namespace

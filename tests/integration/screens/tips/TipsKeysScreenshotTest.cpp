#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/tips/TipsView.h"
#include "tests/integration/screens/title/TitleHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

using game::GamePlayerPrefs;

game::TipsData Page(int id, bool full = false) {
  game::TipsData page;
  page.id = id;
  page.titleTextId = "tips_title_010" + std::to_string(id);
  page.textId = "tips_text_010" + std::to_string(id);
  page.imagePath = "Image/Tips/tips_010" + std::to_string(id);
  page.isImageFull = full;
  return page;
}

// Pixels within 30 of `rgb` on every channel inside `r` of the picture at `path`.
int Count(const std::filesystem::path& path, const engine::PixelRect& r, int cr, int cg, int cb) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  if (data == nullptr) return -1;
  int count = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h, static_cast<int>(r.y + r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.x + r.w)); ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
      if (std::abs(p[0] - cr) <= 30 && std::abs(p[1] - cg) <= 30 && std::abs(p[2] - cb) <= 30) ++count;
    }
  stbi_image_free(data);
  return count;
}

// The steering tip in a window, in English and Japanese: under its touch description it names the
// desktop keys in green, on their own line, and the description's letters stay out of that line; a
// page without keys to name (and a full-picture page) shows no such line.
TEST(TipsKeys, TheSteeringTipNamesTheDesktopKeysOnALineOfItsOwn) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path folder = dir ? std::filesystem::path(dir) : MakeTempDir("tipskeys");
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "ja" : "en");
    TitleHarness h(true);
    h.UseServer(TitleHarness::Server::Closed);
    GamePlayerPrefs::SetLanauge(japanese ? platform::SystemLanguage::Japanese
                                         : platform::SystemLanguage::English);
    h.Start();
    h.Frames(5);
    auto* tips = dynamic_cast<game::TipsView*>(
        game::UIViewManager::Instance().AddView(game::UIViewName::tipsView, true));
    ASSERT_NE(tips, nullptr);
    tips->Init({Page(3), Page(1), Page(4, true)}, nullptr);
    h.Frames(30);
    engine::Transform* keys = tips->gameObject()->transform().Find("Panel/Body/Keys");
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->gameObject()->activeInHierarchy());
    const std::string text = keys->gameObject()->GetComponent<game::UIText>()->text();
    EXPECT_EQ(text, game::Localize("tips_text_0103_keys"));
    for (const char* name : {"A D", "S", "Shift", "Space"})
      EXPECT_NE(text.find(name), std::string::npos) << name;
    // The pad's buttons are named beside the keys.
    EXPECT_NE(text.find(japanese ? "パッド" : "Pad"), std::string::npos) << text;
    EXPECT_EQ(tips->tipsDescription->text(), game::Localize("tips_text_0103"));
    const std::filesystem::path path =
        folder / (std::string("tips_keys_") + (japanese ? "ja" : "en") + ".png");
    ASSERT_TRUE(h.runtime().Screenshot(path.string()));
    const engine::PixelRect line = keys->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(Count(path, line, 0x2f, 0x7a, 0x25), 400) << "the keys in green";
    EXPECT_LT(Count(path, line, 0x3b, 0x4a, 0x35), 30) << "the description's letters run into the keys";

    for (int page = 1; page < 3; ++page) {
      tips->Next();
      h.Frames(2);
      EXPECT_FALSE(keys->gameObject()->activeInHierarchy()) << "page " << page;
    }
  }
}

}  // namespace
}  // namespace mowrace::test

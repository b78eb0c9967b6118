#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TutorialProgress.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "game/screens/tips/TipsView.h"
#include "game/screens/title/RegisterView.h"
#include "tests/integration/screens/title/TitleHarness.h"
#include "tests/support/SkipUnlessRequired.h"

namespace mowrace::test {
namespace {

using game::GamePlayerPrefs;
using game::UIViewName;

std::filesystem::path Out(const std::string& name) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return std::filesystem::path(dir ? dir : ".") / name;
}

// Distinct colours in a coarse sample: a screen that drew nothing, or one flat colour, has one or two.
int Colours(const std::filesystem::path& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  if (data == nullptr) return 0;
  std::set<int> colours;
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 7) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  stbi_image_free(data);
  return static_cast<int>(colours.size());
}

void Shot(TitleHarness& h, const std::string& name) {
  h.Frames(3);
  const std::filesystem::path path = Out(name + ".png");
  ASSERT_TRUE(h.runtime().Screenshot(path.string())) << name;
  EXPECT_GT(Colours(path), 40) << name << " looks empty";
}

bool IsOpen(TitleHarness& h, const char* name) {
  game::UIView* view = h.View(name);
  return view != nullptr && view->isShown();
}

struct ShotRun {
  const char* tag;
  bool japanese;
  int width;
  int height;
};

void PrintTo(const ShotRun& run, std::ostream* os) {
  *os << run.tag;
}

class TitleScreenshots : public ::testing::TestWithParam<ShotRun> {};

TEST_P(TitleScreenshots, TitleLanguagePrologueNameAndTips) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const ShotRun run = GetParam();
  const std::string tag = run.tag;
  {
    // The title as a returning player sees it.
    TitleHarness h(true, run.width, run.height);
    h.UseServer(TitleHarness::Server::Embedded);
    GamePlayerPrefs::SetUserId(3);
    GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                            static_cast<int>(game::TutorialProgress::FirstIntro));
    if (run.japanese) GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_LANGUAGE, 22);
    h.Start();
    Shot(h, "title_" + tag);
  }
  TitleHarness h(true, run.width, run.height);
  h.UseServer(TitleHarness::Server::Embedded);
  h.Start();
  ASSERT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::languageSettingsView); }));
  h.Seconds(1.1f);
  auto* language = h.View<game::LanguageSettingsView>(UIViewName::languageSettingsView);
  if (run.japanese) h.Tap(language->nextButton->gameObject());
  Shot(h, "title_language_" + tag);
  h.Tap(language->okButton->gameObject());
  Shot(h, "title_language_confirm_" + tag);
  h.Tap(h.View<game::PopupView>(UIViewName::popupView)->yesButton->gameObject());
  ASSERT_TRUE(h.RunUntil([&] {
    auto* popup = h.View<game::PopupView>(UIViewName::popupView);
    return popup != nullptr && popup->title->text() == game::Localize("prologue_title");
  }));
  h.Seconds(0.8f);  // the popup's pop-in
  Shot(h, "title_prologue_" + tag);
  h.Tap(h.View<game::PopupView>(UIViewName::popupView)->yesButton->gameObject());
  ASSERT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::registerView); }));
  auto* entry = h.View<game::RegisterView>(UIViewName::registerView);
  Shot(h, "title_name_empty_" + tag);
  h.Tap(entry->userNameInput->gameObject());
  h.Type("芝刈り太郎");
  Shot(h, "title_name_" + tag);
  h.Seconds(1.1f);
  h.Tap(entry->okButton->gameObject());
  ASSERT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::tipsView); }, 3000));
  h.Seconds(0.5f);
  auto* tips = h.View<game::TipsView>(UIViewName::tipsView);
  for (int page = 1; page <= 5; ++page) {
    Shot(h, "tips_" + tag + "_" + std::to_string(page));
    h.Seconds(1.1f);
    if (page < 5) h.Tap(tips->nextButton->gameObject());
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleScreenshots,
                         ::testing::Values(ShotRun{"en", false, 1280, 720}, ShotRun{"ja", true, 1280, 720},
                                           ShotRun{"en_4x3", false, 960, 720}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace mowrace::test

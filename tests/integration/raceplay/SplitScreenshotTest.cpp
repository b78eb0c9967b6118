#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/race/Main.h"
#include "game/race/RaceView.h"
#include "game/race/SplitTracker.h"
#include "game/screens/result/ResultSplits.h"
#include "game/screens/result/ResultView.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::RaceHarness;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Picture {
  std::vector<unsigned char> rgba;
  // Pixels inside `rect` (screen pixels from the top left) within `tolerance` of `rgb` on every channel.
  int Count(const engine::PixelRect& rect, glm::ivec3 rgb, int tolerance = 40) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.y));
         y < std::min(kHeight, static_cast<int>(rect.y + rect.h)); ++y)
      for (int x = std::max(0, static_cast<int>(rect.x));
           x < std::min(kWidth, static_cast<int>(rect.x + rect.w)); ++x) {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        if (std::abs(rgba[i] - rgb.x) <= tolerance && std::abs(rgba[i + 1] - rgb.y) <= tolerance &&
            std::abs(rgba[i + 2] - rgb.z) <= tolerance)
          ++n;
      }
    return n;
  }
};

Picture Shoot(RaceHarness& h, const std::filesystem::path& path) {
  EXPECT_TRUE(h.runtime().Screenshot(path.string())) << path;
  int w = 0, hgt = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &hgt, &channels, 4);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(hgt, kHeight);
  if (data == nullptr || w != kWidth || hgt != kHeight)
    return {std::vector<unsigned char>(kWidth * kHeight * 4)};
  Picture p{std::vector<unsigned char>(data, data + static_cast<size_t>(w) * hgt * 4)};
  stbi_image_free(data);
  return p;
}

engine::RectTransform* RectIn(engine::GameObject* root, const char* path) {
  engine::Transform* t = root != nullptr ? root->transform().Find(path) : nullptr;
  return t != nullptr ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

glm::ivec3 Rgb(const glm::vec4& c) {
  return {static_cast<int>(c.x * 255), static_cast<int>(c.y * 255), static_cast<int>(c.z * 255)};
}

void NoDownloadNoUpload() {
  game::GamePlayerPrefs::SetGhostOption(0);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
}

const char* Suffix(platform::SystemLanguage language) {
  return language == platform::SystemLanguage::Japanese ? "ja" : "en";
}

// A three-lap course raced against the autopilot's own run made a tenth slower, in a window, in English and
// in Japanese: the first checkpoint's split stands green under the score, and the result says the player
// beat the ghost, in green, on its own line under the share buttons, with the lap times under the header.
TEST(RaceScreenshots, SplitAndResultShowTheGapToTheGhost) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  std::vector<game::ReplayData> run;
  {
    RaceHarness recorder;
    NoDownloadNoUpload();
    recorder.Start(RaceHarness::GhostCourseRace("Track0001", "TrackSplitShot01"));
    ASSERT_TRUE(recorder.RunUntil(
        [&] { return recorder.main() && recorder.main()->raceState == game::Main::RaceState::Driving; },
        1200));
    recorder.EngageAutopilot();
    ASSERT_TRUE(recorder.RunThroughResult([&] { return !recorder.main()->savedReplay().empty(); }, 60 * 120));
    const auto saved = game::ReplayJson::Read(recorder.main()->savedReplay());
    ASSERT_TRUE(saved.has_value());
    run = *saved;
    recorder.DisengageAutopilot();
  }
  ASSERT_GT(run.size(), 20u);
  for (game::ReplayData& d : run) d.time *= 1.1f;

  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : mowrace::test::MakeTempDir("splitshots");
  using platform::SystemLanguage;
  RaceHarness h(true);
  NoDownloadNoUpload();
  game::GamePlayerPrefs::SetLanauge(SystemLanguage::English);
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackSplitShot01"));
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, 1500));
  game::ReplayManager::Instance().Init(h.mower(), h.ghost(), &run);
  h.ghost()->SetName("Rival");
  ASSERT_TRUE(h.RunUntil([&] { return h.main()->raceState == game::Main::RaceState::Driving; }, 400));
  h.EngageAutopilot();
  game::SplitTracker* tracker = h.main()->gameObject()->GetComponent<game::SplitTracker>();
  ASSERT_NE(tracker, nullptr);
  // Drawing every frame in the window is slow: the stretches between the pictures go by in frames of a
  // tenth of a second (still several per zone's depth), the pictures themselves at the usual rate.
  auto fastUntil = [&](const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      h.runtime().Frame(0.1f);
    }
    return done();
  };
  engine::GameObject* hud = h.main()->raceView->gameObject();
  struct Split {
    SystemLanguage language;
    const char* label;
  };
  const Split splits[] = {{SystemLanguage::English, "CHECKPOINT 1"},
                          {SystemLanguage::Japanese, "チェックポイント 2"}};
  for (size_t n = 0; n < 2; ++n) {
    const Split& split = splits[n];
    SCOPED_TRACE(Suffix(split.language));
    game::GamePlayerPrefs::SetLanauge(split.language);
    ASSERT_TRUE(fastUntil([&] { return tracker->playerCrossings().size() > n; }, 10 * 30));
    // Long enough for the label's glyphs at their size, well inside the two seconds it stands.
    for (int i = 0; i < 20; ++i) h.Frame();
    ASSERT_TRUE(tracker->splitShown());
    EXPECT_EQ(tracker->shownGap().front(), '-');
    EXPECT_EQ(tracker->shownLabel(), split.label);
    const engine::PixelRect gapRect = RectIn(hud, "Split/Gap")->screenRect();
    const engine::PixelRect labelRect = RectIn(hud, "Split/Label")->screenRect();
    const Picture shot = Shoot(h, folder / (std::string("split_") + Suffix(split.language) + ".png"));
    // The gap's figures in the leader's green, the label light on the dark panel, no green beside it.
    EXPECT_GT(shot.Count(gapRect, Rgb(game::SplitTracker::AHEAD)), 400);
    EXPECT_GT(shot.Count(labelRect, {235, 235, 235}, 35), 150);
    engine::PixelRect beside = gapRect;
    beside.x += gapRect.w;
    EXPECT_LT(shot.Count(beside, Rgb(game::SplitTracker::AHEAD), 20), 40);
  }
  game::GamePlayerPrefs::SetLanauge(SystemLanguage::English);

  game::ResultView* result = nullptr;
  ASSERT_TRUE(fastUntil(
      [&] {
        game::UIViewManager& views = game::UIViewManager::Instance();
        if (auto* popup = dynamic_cast<game::PopupView*>(views.GetView(game::UIViewName::popupView))) {
          game::CustomButton* no =
              popup->noButton->gameObject()->activeSelf() ? popup->noButton : popup->yesButton;
          if (no->onClickAction) no->onClickAction->OnAction(no->IsInteractable());
        }
        result = dynamic_cast<game::ResultView*>(views.GetView(game::UIViewName::resultView));
        return result != nullptr && result->isActive();
      },
      10 * 180));
  const std::string by = fmt::format("{:.3f}", -*tracker->FinalGap());
  struct Verdict {
    SystemLanguage language;
    std::string text;
  };
  // The result opens in English; the same lines filled again after a change of language read Japanese.
  const Verdict verdicts[] = {{SystemLanguage::English, "You beat Rival by " + by + " s"},
                              {SystemLanguage::Japanese, "Rivalに" + by + "秒差で勝ちました！"}};
  engine::GameObject* root = result->gameObject();
  for (const Verdict& v : verdicts) {
    SCOPED_TRACE(Suffix(v.language));
    if (v.language != SystemLanguage::English) {
      game::GamePlayerPrefs::SetLanauge(v.language);
      game::UIText::RelocalizeAll();
      game::ResultSplits::Fill(*root);
    }
    for (int i = 0; i < 20; ++i) h.Frame();
    EXPECT_EQ(
        root->transform().Find("Panel/Splits/Verdict")->gameObject()->GetComponent<game::UIText>()->text(),
        v.text);
    const engine::PixelRect verdictRect = RectIn(root, "Panel/Splits/Verdict")->screenRect();
    const engine::PixelRect shareRect = RectIn(root, "Panel/Share")->screenRect();
    EXPECT_GE(verdictRect.y, shareRect.y + shareRect.h * 0.74f) << "under the share buttons";
    const Picture shot = Shoot(h, folder / (std::string("result_") + Suffix(v.language) + ".png"));
    EXPECT_GT(shot.Count(verdictRect, {46, 125, 31}, 30), 300);
    // The lap line's brown letters on the panel's cream, between the header and the time boxes.
    EXPECT_GT(shot.Count(RectIn(root, "Panel/Splits/Laps")->screenRect(), {107, 90, 58}, 30), 300);
  }
  h.DisengageAutopilot();
}

}  // namespace

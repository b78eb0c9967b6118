#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "game/race/SplitTimes.h"
#include "game/race/SplitTracker.h"
#include "game/screens/result/ResultSplits.h"
#include "game/screens/result/ResultView.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using mowrace::test::RaceHarness;

bool Driving(RaceHarness& h) {
  return h.main() && h.main()->raceState == game::Main::RaceState::Driving;
}

game::SplitTracker* Tracker(RaceHarness& h) {
  return h.main() ? h.main()->gameObject()->GetComponent<game::SplitTracker>() : nullptr;
}

std::string ResultText(const char* path) {
  game::UIView* view = game::UIViewManager::Instance().GetView(game::UIViewName::resultView);
  engine::Transform* t = view ? view->gameObject()->transform().Find(path) : nullptr;
  game::UIText* text = t ? t->gameObject()->GetComponent<game::UIText>() : nullptr;
  return text ? text->text() : "<missing>";
}

// What the race screen showed for one crossing, read in the frame it was entered.
struct Shown {
  std::string gap, label;
  glm::vec4 color;
};

// The autopilot drives the course once with the recorder on; the same course is then raced against that
// run made slower or faster by a tenth. Every checkpoint and goal shows the gap to the ghost at that
// zone, in the colour of who is ahead, for two seconds; the result says who won and by how much.
TEST(Splits, EveryZoneShowsTheGapToTheGhostAndTheResultNamesTheWinner) {
  RaceHarness h;
  game::GamePlayerPrefs::SetGhostOption(0);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackSplits01"));
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 1200));
  h.EngageAutopilot();
  ASSERT_TRUE(h.RunUntil([&] { return h.controller()->endStarted(); }, 60 * 120));
  // No ghost run: the zones are timed but nothing is shown or compared.
  ASSERT_NE(Tracker(h), nullptr);
  EXPECT_FALSE(Tracker(h)->hasGhost());
  EXPECT_FALSE(Tracker(h)->splitShown());
  const int laps = h.main()->raceData.GetLapCount();
  ASSERT_EQ(laps, 3);
  EXPECT_EQ(Tracker(h)->playerCrossings().size(), 12u);
  // The run as it is uploaded: recorded on past the goal until the race saves it.
  ASSERT_TRUE(h.RunThroughResult([&] { return !h.main()->savedReplay().empty(); }, 60 * 20));
  const std::optional<std::vector<game::ReplayData>> saved = game::ReplayJson::Read(h.main()->savedReplay());
  ASSERT_TRUE(saved.has_value());
  const std::vector<game::ReplayData>& run = *saved;
  ASSERT_GT(run.size(), 50u);

  struct Case {
    const char* what;
    float ghostPace;  // the ghost's times are the run's times × this
    int ahead;        // 1 ahead at every zone, -1 behind, 0 level (its own run again)
  };
  const Case cases[] = {{"a slower ghost", 1.1f, 1}, {"a faster ghost", 0.9f, -1}, {"its own run", 1.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<game::ReplayData> ghostRun = run;
    for (game::ReplayData& d : ghostRun) d.time *= c.ghostPace;
    auto before = h.scene();
    h.DisengageAutopilot();
    before->Retry();
    ASSERT_TRUE(h.RunThroughResult(
        [&] { return h.scene() != before && h.controller() && h.controller()->setupFinished(); }, 60 * 60));
    game::ReplayManager::Instance().Init(h.mower(), h.ghost(), &ghostRun);
    h.ghost()->SetName("Rival <b>");
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 6 * 60));
    h.EngageAutopilot();
    game::SplitTracker* tracker = Tracker(h);
    ASSERT_NE(tracker, nullptr);

    std::vector<Shown> shown;
    float lastCrossing = -100.0f;
    bool placed = false;
    ASSERT_TRUE(h.RunUntil(
        [&] {
          const size_t n = tracker->playerCrossings().size();
          if (n > shown.size()) {
            shown.push_back({tracker->shownGap(), tracker->shownLabel(), tracker->shownColor()});
            lastCrossing = h.main()->totalTime;
          }
          // Once shown, the split's panel sits on the screen clear of the time, the score, pause and the
          // speed, at every window shape.
          if (!placed && tracker->splitShown()) {
            placed = true;
            engine::GameObject* hud = h.main()->raceView->gameObject();
            engine::UIRoot* ui = engine::UIRoot::Find();
            const glm::ivec2 before = ui->screenSize();
            auto rectOf = [&](const char* path) {
              return hud->transform()
                  .Find(path)
                  ->gameObject()
                  ->GetComponent<engine::RectTransform>()
                  ->screenRect();
            };
            for (const glm::ivec2 size : {glm::ivec2{800, 600}, glm::ivec2{1000, 1000}, glm::ivec2{1280, 720},
                                          glm::ivec2{2400, 1080}, glm::ivec2{720, 1280}}) {
              SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
              ui->SetScreenSize(size);
              ui->LayoutNow();
              const engine::PixelRect split = rectOf("Split/Panel");
              EXPECT_TRUE(split.x >= 0 && split.y >= 0 && split.x + split.w <= size.x &&
                          split.y + split.h <= size.y);
              for (const char* other : {"Time/Panel", "Time/PauseButton", "Score/Panel", "Velocity/Text"}) {
                const engine::PixelRect o = rectOf(other);
                EXPECT_FALSE(split.x < o.x + o.w && o.x < split.x + split.w && split.y < o.y + o.h &&
                             o.y < split.y + split.h)
                    << other;
              }
            }
            ui->SetScreenSize(before);
            ui->LayoutNow();
          }
          // Shown for two seconds after each crossing, then gone until the next.
          const float since = h.main()->totalTime - lastCrossing;
          if (since > game::SplitTracker::SHOW_TIME + 0.05f) EXPECT_FALSE(tracker->splitShown()) << since;
          if (since < game::SplitTracker::SHOW_TIME - 0.05f) EXPECT_TRUE(tracker->splitShown()) << since;
          return h.controller()->endStarted();
        },
        60 * 120));

    // The longest labels and gaps fit the split's panel in both languages.
    {
      engine::GameObject* hud = h.main()->raceView->gameObject();
      auto textAt = [&](const char* path) {
        return hud->transform().Find(path)->gameObject()->GetComponent<game::UIText>();
      };
      auto widthOf = [&](const char* path) {
        return hud->transform().Find(path)->gameObject()->GetComponent<engine::RectTransform>()->size().x;
      };
      for (const platform::SystemLanguage language :
           {platform::SystemLanguage::English, platform::SystemLanguage::Japanese}) {
        game::GamePlayerPrefs::SetLanauge(language);
        game::UIText* label = textAt("Split/Label");
        label->setText(fmt::format(fmt::runtime(game::Localize("race_split_lap")), 3, "+10.000"));
        EXPECT_LE(label->preferredWidth(), widthOf("Split/Label")) << label->text();
        label->setText(fmt::format(fmt::runtime(game::Localize("race_split_checkpoint")), 3));
        EXPECT_LE(label->preferredWidth(), widthOf("Split/Label")) << label->text();
      }
      game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
      game::UIText* gapText = textAt("Split/Gap");
      gapText->setText("+10.000");
      EXPECT_LE(gapText->preferredWidth(), widthOf("Split/Gap"));
    }

    // The ghost is timed where its own path enters the zones: the run's crossings, stretched.
    const game::Point* point = h.main()->point.get();
    auto box = [](const engine::Ref<game::BoxZone>& z) { return game::SplitTimes::Box{z->Min(), z->Max()}; };
    std::vector<float> times;
    std::vector<glm::vec3> points;
    for (const game::ReplayData& d : run) {
      times.push_back(d.time);
      points.push_back({d.pos.x, d.pos.y, d.pos.z});
    }
    const std::vector<float> runCrossings = game::SplitTimes::Crossings(
        times, points, {box(point->point0), box(point->point1), box(point->point2), box(point->goal)}, laps);
    ASSERT_TRUE(tracker->hasGhost());
    ASSERT_EQ(tracker->ghostCrossings().size(), 12u);
    ASSERT_EQ(shown.size(), 12u);
    ASSERT_EQ(runCrossings.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(fmt::format("crossing {}", i));
      EXPECT_NEAR(tracker->ghostCrossings()[i], runCrossings[i] * c.ghostPace, 1e-3f);
      const float gap = *tracker->Gap(i);
      const int lap = static_cast<int>(i / 4);
      const int zone = static_cast<int>(i % 4);
      const float lapGap = zone == 3 ? *tracker->LapGap(lap) : gap;
      if (zone == 3) EXPECT_NEAR(lapGap, gap - (lap > 0 ? *tracker->Gap(i - 4) : 0.0f), 1e-5f);
      // A goal shows the lap's own gap, and the whole gap in its label.
      EXPECT_EQ(shown[i].gap, game::SplitTracker::GapText(lapGap));
      EXPECT_EQ(shown[i].label,
                zone < 3 ? fmt::format("CHECKPOINT {}", zone + 1)
                         : fmt::format("LAP {}  TOTAL {}", lap + 1, game::SplitTracker::GapText(gap)));
      EXPECT_EQ(shown[i].color, game::SplitTracker::GapColor(lapGap));
      if (c.ahead == 0) {
        // The same run timed the same way: level to within about a frame, whatever the sampling.
        EXPECT_NEAR(gap, 0.0f, 0.05f);
        continue;
      }
      EXPECT_EQ(gap<0.0f, c.ahead> 0) << gap;
      EXPECT_EQ(shown[i].gap.front(), c.ahead > 0 ? '-' : '+');
      EXPECT_EQ(shown[i].color, c.ahead > 0 ? game::SplitTracker::AHEAD : game::SplitTracker::BEHIND);
    }

    // The result: the three lap times with the best one, and the verdict against the ghost by name.
    // Up to its buttons, every question declined.
    ASSERT_TRUE(h.RunUntil(
        [&] {
          game::UIViewManager& views = game::UIViewManager::Instance();
          if (auto* popup = dynamic_cast<game::PopupView*>(views.GetView(game::UIViewName::popupView))) {
            game::CustomButton* no =
                popup->noButton->gameObject()->activeSelf() ? popup->noButton : popup->yesButton;
            if (no->onClickAction) no->onClickAction->OnAction(no->IsInteractable());
          }
          auto* result = dynamic_cast<game::ResultView*>(views.GetView(game::UIViewName::resultView));
          return result != nullptr && result->isActive();
        },
        60 * 60));
    const std::string by = fmt::format("{:.3f}", std::abs(*tracker->FinalGap()));
    const std::string verdict = ResultText("Panel/Splits/Verdict");
    if (c.ahead > 0)
      EXPECT_EQ(verdict, "You beat Rival &lt;b&gt; by " + by + " s") << "(names reach it escaped)";
    if (c.ahead < 0) EXPECT_EQ(verdict, "Rival &lt;b&gt; was " + by + " s faster");
    if (c.ahead == 0 && by == "0.000") EXPECT_EQ(verdict, "Dead heat with Rival &lt;b&gt;!");
    EXPECT_FALSE(verdict.empty());
    const std::string lapsLine = ResultText("Panel/Splits/Laps");
    const std::array<float, 3>& lapTimes = h.main()->lapRecords;
    const size_t best =
        static_cast<size_t>(std::min_element(lapTimes.begin(), lapTimes.end()) - lapTimes.begin());
    for (int lap = 0; lap < 3; ++lap)
      EXPECT_NE(lapsLine.find(fmt::format("LAP {} ", lap + 1)), std::string::npos) << lapsLine;
    EXPECT_NE(lapsLine.find(fmt::format("BEST LAP {}", best + 1)), std::string::npos) << lapsLine;
    // The two lines sit in the free bands of the result: the laps between the header and the time boxes,
    // the verdict under the share buttons and left of the big buttons; in both languages they fit.
    engine::GameObject* root =
        game::UIViewManager::Instance().GetView(game::UIViewName::resultView)->gameObject();
    auto rectOf = [&](const char* path) {
      return root->transform().Find(path)->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    };
    const engine::PixelRect lapsRect = rectOf("Panel/Splits/Laps"),
                            verdictRect = rectOf("Panel/Splits/Verdict");
    EXPECT_GE(lapsRect.y + 0.5f, rectOf("Panel/Header").y + rectOf("Panel/Header").h);
    EXPECT_LE(lapsRect.y + lapsRect.h, rectOf("Panel/Times").y + 0.5f);
    EXPECT_GE(verdictRect.y + 0.5f, rectOf("Panel/Share/CopyButton").y + rectOf("Panel/Share/CopyButton").h);
    EXPECT_LE(verdictRect.x + verdictRect.w, rectOf("Panel/Buttons").x + 0.5f);
    EXPECT_LE(verdictRect.y + verdictRect.h, rectOf("Panel").y + rectOf("Panel").h + 0.5f);
    for (const platform::SystemLanguage language :
         {platform::SystemLanguage::English, platform::SystemLanguage::Japanese}) {
      game::GamePlayerPrefs::SetLanauge(language);
      game::ResultSplits::Fill(*root);
      for (const char* path : {"Panel/Splits/Laps", "Panel/Splits/Verdict"}) {
        auto* text = root->transform().Find(path)->gameObject()->GetComponent<game::UIText>();
        auto* rect = root->transform().Find(path)->gameObject()->GetComponent<engine::RectTransform>();
        EXPECT_LE(text->preferredWidth(), rect->size().x) << path << ": " << text->text();
      }
    }
    game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/MedalArt.h"
#include "game/race/Medals.h"
#include "game/screens/result/NewBestCelebration.h"
#include "game/screens/result/ResultMedal.h"
#include "game/screens/result/ResultView.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/result/ResultWorld.h"

namespace {

using game::Medal;
using game::ResultView;
using mowrace::test::ResultWorld;
namespace ResultMedal = game::ResultMedal;

std::string Label(ResultView& view) {
  return view.gameObject()
      ->transform()
      .Find("Panel/Times/Medal/Label")
      ->gameObject()
      ->GetComponent<game::UIText>()
      ->text();
}

// Course 7's missions are 130, 120 and 113 seconds. The result shows the medal of this run's time
// beside it, named in the player's language; slower than every target it shows the pale "no medal", and
// a course without missions shows none at all.
TEST(ResultMedal, TheRunsMedalStandsBesideItsTime) {
  ResultWorld world(ResultWorld::Ads(false));
  ResultWorld::StoreRace(7, 115.0f);
  ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ResultMedal::Shown(*view->gameObject()), Medal::Silver) << "from the run's time text";
  EXPECT_EQ(Label(*view), "Silver medal");

  struct Case {
    int courseId;
    std::optional<float> seconds;
    platform::SystemLanguage language;
    std::optional<Medal> shown;
    std::string label;
  };
  using platform::SystemLanguage;
  const Case cases[] = {
      {7, 100.0f, SystemLanguage::English, Medal::Gold, "Gold medal"},
      {7, 113.0f, SystemLanguage::English, Medal::Gold, "Gold medal"},
      {7, 113.5f, SystemLanguage::Japanese, Medal::Silver, "銀メダル"},
      {7, 129.9f, SystemLanguage::English, Medal::Bronze, "Bronze medal"},
      {7, 131.0f, SystemLanguage::English, Medal::None, "No medal"},
      {7, 131.0f, SystemLanguage::Japanese, Medal::None, "メダルなし"},
      {0, 50.0f, SystemLanguage::English, std::nullopt, ""},
      {7, std::nullopt, SystemLanguage::English, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds.value_or(-1.0f));
    game::GamePlayerPrefs::SetLanauge(c.language);
    ResultMedal::Fill(*view->gameObject(), c.courseId, c.seconds);
    EXPECT_EQ(ResultMedal::Shown(*view->gameObject()), c.shown);
    if (c.shown) {
      EXPECT_EQ(Label(*view), c.label);
      EXPECT_EQ(view->gameObject()
                    ->transform()
                    .Find("Panel/Times/Medal/Label")
                    ->gameObject()
                    ->GetComponent<game::UIText>()
                    ->color,
                game::MedalArt::InkColor(*c.shown));
    }
  }
  game::GamePlayerPrefs::SetLanauge(SystemLanguage::English);
}

// Without the race under it, the result reads the run's time back from its text, as the race wrote it.
TEST(ResultMedal, TheRunsTimeReadBackFromItsText) {
  struct Case {
    const char* text;
    std::optional<float> seconds;
  };
  const Case cases[] = {{"01:55:000", 115.0f},      {"00:26:500", 26.5f},    {"02:10:007", 130.007f},
                        {"", std::nullopt},         {"01:55", std::nullopt}, {"01:55:000x", std::nullopt},
                        {"ab:cd:efg", std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<float> got = ResultMedal::RunSeconds(c.text);
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
    if (got) EXPECT_NEAR(*got, *c.seconds, 1e-4f) << c.text;
  }
}

// A new best is cheered: the burst flies and the jingle starts. It holds nothing up: the bonus offer
// comes on the same frame as after a run that is no new best, it answers a tap while the confetti is
// still in the air, and the result's own buttons, once alive, answer during the burst too.
TEST(ResultMedal, ANewBestIsCheeredWithoutHoldingUpTheResult) {
  auto framesToOffer = [](bool newBest, bool* cheered) {
    ResultWorld world(ResultWorld::Ads(true));
    if (!newBest) ResultWorld::StoreRace(7, 100.0f);
    ResultWorld::StoreRace(7, 115.0f);
    ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
    *cheered = view->celebration() != nullptr;
    int frames = 0;
    while (world.Popup() == nullptr && frames < 600) {
      world.Frame();
      ++frames;
    }
    return frames;
  };
  bool cheered = false;
  const int plain = framesToOffer(false, &cheered);
  EXPECT_FALSE(cheered) << "no new best, no celebration";
  const int celebrated = framesToOffer(true, &cheered);
  EXPECT_TRUE(cheered);
  EXPECT_LT(plain, 600);
  EXPECT_EQ(celebrated, plain) << "the offer comes when it would without the celebration";

  {
    ResultWorld world(ResultWorld::Ads(true));
    ResultWorld::StoreRace(7, 115.0f);
    ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
    ASSERT_NE(view->celebration(), nullptr);
    game::NewBestCelebration* cheer = view->celebration();
    world.FrameSeconds(game::NewBestCelebration::DELAY + 0.1f);
    EXPECT_TRUE(cheer->burst());
    EXPECT_EQ(cheer->piecesFlying(), game::NewBestCelebration::PIECES);
    EXPECT_TRUE(cheer->soundStarted());
    ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 3.0f));
    world.FrameSeconds(0.1f);
    ASSERT_NE(view->celebration(), nullptr);
    EXPECT_GT(cheer->piecesFlying(), 0) << "the offer comes while confetti still falls";
    world.Tap(world.Popup()->noButton->gameObject());
    world.FrameSeconds(0.2f);
    EXPECT_NE(view->step(), ResultView::Step::BonusOffer) << "the offer took the tap";
    // All of it gone once the last piece has fallen.
    world.FrameSeconds(game::NewBestCelebration::LIFETIME);
    EXPECT_EQ(view->celebration(), nullptr);
    EXPECT_EQ(view->bestTimeText->gameObject()->GetComponent<engine::RectTransform>()->scale(),
              glm::vec2(1.0f))
        << "the time has grown in";
  }

  ResultWorld world(ResultWorld::Ads(true));
  ResultWorld::StoreRace(7, 115.0f);
  int closes = 0;
  ResultView* view = world.OpenResult(ResultWorld::Course(7), [&] { ++closes; });
  world.FrameSeconds(game::NewBestCelebration::DELAY + 0.2f);
  ASSERT_NE(view->celebration(), nullptr);
  ASSERT_GT(view->celebration()->piecesFlying(), 0);
  // As the buttons stand at the end of the result, but with the burst at its height over them.
  view->Activate(true);
  world.FrameSeconds(1.1f);  // past the buttons' re-press lock from the game's start
  ASSERT_NE(view->celebration(), nullptr);
  ASSERT_GT(view->celebration()->piecesFlying(), 0);
  world.Tap(view->closeButton->gameObject());
  EXPECT_EQ(closes, 1) << "the close button took the tap through the confetti";
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/TuningPanel.h"
#include "game/screens/garage/TuningView.h"
#include "tests/integration/screens/garage/GarageWorld.h"

namespace {

using game::GamePlayerPrefs;
using game::TuningPanel;
using game::TuningView;
using mowrace::test::GarageWorld;

// How the player confirms the change.
enum class Pay {
  Coins,         // the balance covers it
  VideoWatched,  // short: the offer, yes, the clip watched to its end
  VideoSkipped,  // short: the offer, yes, the clip closed early
  VideoFails,    // short: the offer, yes, no video to show
  Declined,      // short: the offer, no
};

struct Levels {
  int speed, steering, accel;
};

struct Case {
  const char* name;
  Levels start;
  int coins;
  // Taps in order: "+s" raises speed, "-t" lowers steering, "+a" raises acceleration, …
  std::vector<std::string> taps;
  int price;
  Pay pay;
  Levels stored;
  int freePoints;
  int coinsAfter;
  bool tuned;  // the "tuning complete" message shows
};

TuningPanel* PanelOf(TuningView& view, char attribute) {
  switch (attribute) {
    case 's':
      return view.speedPanel;
    case 't':
      return view.steeringPanel;
    default:
      return view.accelPanel;
  }
}

int RedPips(const TuningPanel& panel) {
  int red = 0;
  for (engine::Image* pip : panel.images) red += pip->color == TuningPanel::USE_COLOR ? 1 : 0;
  return red;
}

TEST(TuningViewTest, PriceLevelsCoinsAndTheVideoPathFollowTheTuningRules) {
  const Case cases[] = {
      {"new player raises speed", {1, 3, 0}, 100, {"+s"}, 20, Pay::Coins, {2, 3, 0}, 0, 80, true},
      {"lowering is free, each raised level costs",
       {1, 3, 0},
       100,
       {"-t", "+s", "+s"},
       40,
       Pay::Coins,
       {3, 2, 0},
       0,
       60,
       true},
      {"raised and lowered back costs nothing",
       {1, 3, 0},
       100,
       {"+s", "-s"},
       0,
       Pay::Coins,
       {1, 3, 0},
       1,
       100,
       true},
      {"only lowered: stored at once for free",
       {1, 3, 0},
       0,
       {"-t", "-t"},
       0,
       Pay::Coins,
       {1, 1, 0},
       3,
       0,
       true},
      {"level 4 takes no more points",
       {4, 0, 0},
       100,
       {"+s", "+s", "+a"},
       20,
       Pay::Coins,
       {4, 0, 1},
       0,
       80,
       true},
      {"stored levels over the total leave no free point",
       {4, 4, 0},
       100,
       {"+a", "-s"},
       0,
       Pay::Coins,
       {3, 4, 0},
       0,
       100,
       true},
      {"short of coins, the watched video pays",
       {1, 3, 0},
       10,
       {"+s"},
       20,
       Pay::VideoWatched,
       {2, 3, 0},
       0,
       0,
       true},
      {"short of coins, a skipped video changes nothing",
       {1, 3, 0},
       10,
       {"+s"},
       20,
       Pay::VideoSkipped,
       {1, 3, 0},
       1,
       10,
       false},
      {"short of coins, no video changes nothing",
       {1, 3, 0},
       10,
       {"+s"},
       20,
       Pay::VideoFails,
       {1, 3, 0},
       1,
       10,
       false},
      {"short of coins, declining changes nothing",
       {1, 3, 0},
       10,
       {"+s"},
       20,
       Pay::Declined,
       {1, 3, 0},
       1,
       10,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GarageWorld world({.adsAvailable = c.pay != Pay::VideoFails, .coins = c.coins});
    GamePlayerPrefs::SetTuningSpeed(c.start.speed);
    GamePlayerPrefs::SetTuningSteering(c.start.steering);
    GamePlayerPrefs::SetTuningAccel(c.start.accel);
    auto* view = world.Open<TuningView>("tuningView");
    ASSERT_NE(view, nullptr);
    int closed = 0;
    view->Init([&] { ++closed; });
    world.Frame();
    for (const std::string& tap : c.taps) {
      world.Tap(tap[0] == '+' ? PanelOf(*view, tap[1])->plusButton : PanelOf(*view, tap[1])->minusButton);
      world.FrameSeconds(0.35f);  // past the plus and minus buttons' repeat lock
    }
    EXPECT_EQ(view->Price(), c.price);
    EXPECT_EQ(view->coinValue->text(), std::to_string(c.price));
    EXPECT_EQ(GamePlayerPrefs::GetTuningSpeed(), c.start.speed)
        << "nothing is stored before the tuning button";

    world.Tap(view->tuningButton);
    if (c.pay != Pay::Coins) {
      game::PopupView* offer = world.Popup();
      ASSERT_NE(offer, nullptr) << "short of coins, the video is offered";
      EXPECT_EQ(offer->title->text(), game::Localize("tuning_title"));
      EXPECT_NE(offer->text->text().find(game::Localize("ads_lack_of_coin_0001")), std::string::npos);
      world.AnswerPopup(c.pay != Pay::Declined);
      if (c.pay == Pay::VideoWatched || c.pay == Pay::VideoSkipped)
        world.WatchClip(c.pay == Pay::VideoWatched);
      world.Frame(3);
    }
    EXPECT_EQ(GamePlayerPrefs::GetTuningSpeed(), c.stored.speed);
    EXPECT_EQ(GamePlayerPrefs::GetTuningSteering(), c.stored.steering);
    EXPECT_EQ(GamePlayerPrefs::GetTuningAccel(), c.stored.accel);
    EXPECT_EQ(GamePlayerPrefs::GetTuningParameter(), c.freePoints);
    EXPECT_EQ(GamePlayerPrefs::GetCoin(), c.coinsAfter);
    game::PopupView* message = world.Popup();
    if (c.tuned) {
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(message->text->text(), game::Localize("tuning_info_0001"));
      EXPECT_EQ(view->Price(), 0) << "the tuned levels are the new starting levels";
      EXPECT_EQ(view->coinValue->text(), "0");
    } else {
      EXPECT_TRUE(message == nullptr || message->text->text() != game::Localize("tuning_info_0001"));
    }
    // The pips show the levels on the screen.
    const Levels shown = c.tuned ? c.stored
                                 : Levels{view->speedPanel->Parameter(), view->steeringPanel->Parameter(),
                                          view->accelPanel->Parameter()};
    EXPECT_EQ(RedPips(*view->speedPanel), shown.speed);
    EXPECT_EQ(RedPips(*view->steeringPanel), shown.steering);
    EXPECT_EQ(RedPips(*view->accelPanel), shown.accel);
    EXPECT_EQ(closed, 0);
  }
}

// A full attribute greys its plus button (which then only says so) even with free points left; an
// empty one greys its minus button.
TEST(TuningViewTest, PlusAndMinusTurnGreyWhenTheyWouldChangeNothing) {
  GarageWorld world({});
  GamePlayerPrefs::SetTuningSpeed(4);
  GamePlayerPrefs::SetTuningSteering(0);
  GamePlayerPrefs::SetTuningAccel(0);
  auto* view = world.Open<TuningView>("tuningView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  EXPECT_EQ(view->tuningValue->text(), "1");
  EXPECT_EQ(RedPips(*view->speedPanel), 4) << "four pips show level 4";
  const auto face = [](game::CustomButton* b) { return b->targetGraphic->color; };
  EXPECT_EQ(face(view->speedPanel->plusButton), TuningPanel::INACTIVE_BUTTON_COLOR);
  EXPECT_EQ(view->speedPanel->plusButton->onClickAction->buttonSE, game::ButtonSE::Inactive);
  EXPECT_EQ(face(view->accelPanel->plusButton), TuningPanel::ACTIVE_BUTTON_COLOR);
  EXPECT_EQ(face(view->accelPanel->minusButton), TuningPanel::INACTIVE_BUTTON_COLOR);
  EXPECT_EQ(face(view->speedPanel->minusButton), TuningPanel::ACTIVE_BUTTON_COLOR);

  world.Tap(view->accelPanel->plusButton);
  EXPECT_EQ(view->tuningValue->text(), "0");
  for (TuningPanel* panel : {view->speedPanel, view->steeringPanel, view->accelPanel})
    EXPECT_EQ(face(panel->plusButton), TuningPanel::INACTIVE_BUTTON_COLOR) << "no free point is left";
  EXPECT_EQ(face(view->accelPanel->minusButton), TuningPanel::ACTIVE_BUTTON_COLOR);
}

}  // namespace

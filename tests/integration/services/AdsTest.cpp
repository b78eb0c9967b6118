#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/services/AdsUtility.h"
#include "platform/ads/AdClipView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "tests/integration/services/ServicesWorld.h"

namespace {

using game::AdsUtility;
using mowrace::test::ServicesWorld;

platform::ServiceSettings Settings(bool adsOn) {
  platform::ServiceSettings s;
  s.ads.enabled = adsOn;
  // The waits in the tests are chosen around these 5 seconds: 5.5 s is past the end, 2.0 s and 1.1
  // s are well inside.
  s.ads.clipSeconds = 5.0f;
  s.ads.clickUrl = "https://ads.test/advertiser";
  return s;
}

// The cast is unchecked, so it holds only while the current ads service is a LocalRewardedVideo.
platform::LocalRewardedVideo& Service() {
  return *static_cast<platform::LocalRewardedVideo*>(game::PlatformServices::Current().ads.get());
}

game::PopupView* Popup() {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("popupView"));
}

struct Outcome {
  int finished = 0;
  int failed = 0;
};

TEST(AdsTest, TheClipCountsDownAndItsCloseButtonSkipsUntilTheRewardThenFinishes) {
  ServicesWorld world(Settings(true));
  AdsUtility::Init();
  EXPECT_TRUE(AdsUtility::loadedAds);
  ASSERT_TRUE(AdsUtility::IsReady());
  AdsUtility::ShowAds([] {}, [] {});
  platform::AdClipView* clip = Service().clip();
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(AdsUtility::IsReady()) << "a video is shown once";
  world.Frame();
  EXPECT_EQ(clip->countdownText()->text(), "5");
  EXPECT_EQ(clip->closeLabel()->text(), platform::AdClipView::kSkipLabel);
  world.FrameSeconds(4.5f);
  // About half a second is left of the 5, so the countdown rounds up and shows 1, not 0.
  EXPECT_EQ(clip->countdownText()->text(), "1");
  EXPECT_FALSE(AdsUtility::isRewarded);
  // 4.5 s plus 0.6 s passes the 5 second mark, which grants the reward and changes the label from
  // skip to close.
  world.FrameSeconds(0.6f);
  EXPECT_TRUE(AdsUtility::isRewarded);
  EXPECT_EQ(clip->closeLabel()->text(), platform::AdClipView::kCloseLabel);
  EXPECT_FALSE(clip->countdownText()->gameObject()->activeInHierarchy());
}

// What the player does with the clip, and what the caller of ShowAds hears.
TEST(AdsTest, EachShowReportsOnceAsWatchedSkippedOrFailed) {
  // Following the ad counts as finished even if the clip is skipped later: that row expects
  // finished 1 and failed 0, yet the skip notice still appears afterwards. With no fill there is
  // no clip to close, so the failure comes from ShowAds alone.
  struct Case {
    const char* name;
    bool adsOn;
    float closeAfter;  // seconds of clip before the close button; < 0: never shown
    bool clickClip;
    int finished, failed;
    const char* noticeKey;  // what ShowFailedAds says afterwards; null: nothing, onFinish at once
  } cases[] = {
      {"watched to the end", true, 5.5f, false, 1, 0, nullptr},
      {"skipped", true, 2.0f, false, 0, 1, "ads_skip_0001"},
      {"followed the ad, then watched", true, 5.5f, true, 1, 0, nullptr},
      {"followed the ad, then skipped", true, 2.0f, true, 1, 0, "ads_skip_0001"},
      {"no fill", false, -1.0f, false, 0, 1, "ads_failed_0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld world(Settings(c.adsOn));
    AdsUtility::Init();
    world.SettleButtons();
    AdsUtility::popupTitle = "Tuning";
    Outcome outcome;
    AdsUtility::ShowAds([&] { ++outcome.finished; }, [&] { ++outcome.failed; });
    if (c.closeAfter >= 0) {
      platform::AdClipView* clip = Service().clip();
      ASSERT_NE(clip, nullptr);
      world.Frame();
      if (c.clickClip) {
        world.Tap(clip->clipButton()->gameObject());
        EXPECT_EQ(world.opener->opened, std::vector<std::string>{"https://ads.test/advertiser"});
      }
      world.FrameSeconds(c.closeAfter);
      world.Tap(clip->closeButton()->gameObject());
      world.Frame();
      EXPECT_EQ(Service().clip(), nullptr);
      EXPECT_TRUE(AdsUtility::IsReady()) << "the next video is requested when one closes";
      // One load comes from Init and the second from closing the clip.
      EXPECT_EQ(Service().loadCount(), 2);
    } else {
      EXPECT_EQ(Service().clip(), nullptr);
    }
    // An extra second of frames, so that a late or repeated callback would show up in the counts.
    world.FrameSeconds(1.0f);
    EXPECT_EQ(outcome.finished, c.finished);
    EXPECT_EQ(outcome.failed, c.failed);

    int finishedNotice = 0;
    // With nothing to tell, the callback runs inside this call and no popup opens. Otherwise it
    // waits for the OK button.
    AdsUtility::ShowFailedAds([&] { ++finishedNotice; });
    if (c.noticeKey == nullptr) {
      EXPECT_EQ(finishedNotice, 1);
      EXPECT_EQ(Popup(), nullptr);
      continue;
    }
    game::PopupView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), "Tuning") << "the notices keep the title of the last offer";
    EXPECT_EQ(popup->text->text(), game::Localize(c.noticeKey));
    EXPECT_FALSE(popup->noButton->gameObject()->activeSelf()) << "OK only";
    world.Frame();
    world.Tap(popup->yesButton->gameObject());
    // The callback runs on the tap itself, while the popup is gone only after the next frame.
    EXPECT_EQ(finishedNotice, 1);
    world.Frame();
    EXPECT_EQ(Popup(), nullptr);
  }
}

TEST(AdsTest, TheOfferRunsThePaidActionOnlyAfterAWatchedVideoAndDecliningRunsOnlyCancel) {
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    ServicesWorld world(Settings(true));
    AdsUtility::Init();
    world.SettleButtons();
    int paid = 0, cancelled = 0;
    AdsUtility::ShowConfirmAds(
        "Tuning", [&] { ++paid; }, [&] { ++cancelled; });
    game::PopupView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), "Tuning");
    EXPECT_EQ(popup->text->text(), game::Localize("ads_lack_of_coin_0001") + "\n" +
                                       game::Localize("ads_lack_of_coin_0002") + "\n" +
                                       game::Localize("ads_lack_of_coin_0003"));
    world.Frame();
    world.Tap(accept ? popup->yesButton->gameObject() : popup->noButton->gameObject());
    world.Frame();
    EXPECT_EQ(Popup(), nullptr);
    if (!accept) {
      EXPECT_EQ(cancelled, 1);
      EXPECT_EQ(paid, 0);
      EXPECT_EQ(Service().clip(), nullptr);
      continue;
    }
    ASSERT_NE(Service().clip(), nullptr);
    EXPECT_EQ(paid, 0) << "nothing before the video";
    world.FrameSeconds(5.5f);
    world.Tap(Service().clip()->closeButton()->gameObject());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(cancelled, 0);
  }
}

TEST(AdsTest, TheClipTakesEveryTouchWhileItPlays) {
  ServicesWorld world(Settings(true));
  AdsUtility::Init();
  world.SettleButtons();
  AdsUtility::ShowConfirmAds(
      "Tuning", [] {}, nullptr);
  game::PopupView* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // A second offer opened under a running clip cannot be answered until the clip is gone.
  world.Tap(popup->yesButton->gameObject());
  world.Frame();
  ASSERT_NE(Service().clip(), nullptr);
  int answered = 0;
  AdsUtility::popupTitle = "Other";
  game::PopupView* other = game::UIViewManager::Instance().AddView<game::PopupView>("popupView", true);
  other->Init(
      "Other", "under the clip", [&] { ++answered; }, nullptr);
  world.FrameSeconds(1.1f);
  world.Tap(other->yesButton->gameObject());
  EXPECT_EQ(answered, 0);
}

// With the keys alone the clip starts on its skip/close button, never on the clip itself (which opens the
// advertiser's page): Enter skips or closes, Esc closes, and nothing ever leaves for the browser.
TEST(AdsTest, KeysStartOnSkipEnterAndEscCloseAndNothingOpensTheBrowser) {
  const struct {
    const char* what;
    std::vector<engine::KeyCode> keys;
    float after;  // seconds into the clip
    bool rewarded;
  } cases[] = {
      {"Enter twice skips", {engine::KeyCode::Return, engine::KeyCode::Return}, 1.0f, false},
      {"Esc skips", {engine::KeyCode::Escape}, 1.0f, false},
      {"arrows stay on the button, Enter closes",
       {engine::KeyCode::UpArrow, engine::KeyCode::LeftArrow, engine::KeyCode::DownArrow,
        engine::KeyCode::Return},
       5.5f,
       true},
      {"Esc closes after the reward", {engine::KeyCode::Escape}, 5.5f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServicesWorld world(Settings(true));
    AdsUtility::Init();
    ASSERT_TRUE(AdsUtility::IsReady());
    std::optional<bool> watched;
    AdsUtility::ShowAds([&] { watched = true; }, [&] { watched = false; });
    platform::AdClipView* clip = Service().clip();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->clipButton(), nullptr) << "the clip is clickable in this test";
    world.FrameSeconds(c.after);
    for (engine::KeyCode key : c.keys) {
      ASSERT_NE(Service().clip(), nullptr) << "closed too early";
      world.Key(key);
      if (Service().clip() != nullptr)
        EXPECT_EQ(engine::FocusNavigator::Find()->focused(), clip->closeButton())
            << "the keys are on skip/close";
    }
    world.Frame(2);
    EXPECT_EQ(Service().clip(), nullptr);
    EXPECT_EQ(watched, std::optional<bool>(c.rewarded));
    EXPECT_TRUE(world.opener->opened.empty()) << world.opener->opened.front();
  }
}

}  // namespace

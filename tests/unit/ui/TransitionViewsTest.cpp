#include <gtest/gtest.h>

#include "GameUITestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FadeView.h"
#include "game/core/IndicatorView.h"
#include "game/core/LoadingSpinner.h"
#include "game/core/LoadingView.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIText.h"
#include "game/core/WipeEffect.h"
#include "game/core/WipeView.h"

namespace {

using game::Ticker;

class TransitionViewsTest : public ::testing::Test {
 protected:
  mowrace::test::GameUITestWorld world;
};

// Even a zero duration takes a frame: the cover is still shown straight after the sequence starts,
// and the next frame hides it and ends the sequence.
TEST_F(TransitionViewsTest, ZeroLengthFadeInHidesTheCoverAfterExactlyOneFrame) {
  game::FadeView* fade = world.manager->fadeView();
  auto handle = world.manager->StartSequence(fade->FadeIn(0));
  EXPECT_TRUE(fade->isShown());
  world.Frame();
  EXPECT_FALSE(fade->isShown());
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(fade->fadeBg->color, glm::vec4(0));
}

TEST_F(TransitionViewsTest, SpinnerPulsesMarksInOrderAndPlayTwiceStartsOneAnimation) {
  game::LoadingView* loading = world.manager->loadingView();
  loading->Show();
  game::LoadingSpinner* spinner = loading->loadingSpinner;
  // Show may leave other sequences running, so this baseline lets the check prove that two Play
  // calls add just one.
  size_t running = world.engine.sequences().runningCount();
  spinner->Play();
  spinner->Play();
  EXPECT_EQ(world.engine.sequences().runningCount(), running + 1);
  world.FrameSeconds(0.25f);  // fade-in done, first pulse running
  EXPECT_FLOAT_EQ(spinner->canvasGroup->alpha, 1.0f);
  EXPECT_EQ(spinner->currentIndex, 0);
  EXPECT_EQ(spinner->imageList[0]->color, spinner->activeColor);
  // The trail wraps round the list: with mark 0 active, mark 7 holds the middle colour, then turns
  // inactive once mark 1 is active.
  EXPECT_EQ(spinner->imageList[7]->color, spinner->midColor);
  EXPECT_FLOAT_EQ(spinner->imageList[0]->transform().localScale().x, 1.3f);
  world.FrameSeconds(0.1f);
  EXPECT_EQ(spinner->currentIndex, 1);
  EXPECT_EQ(spinner->imageList[1]->color, spinner->activeColor);
  EXPECT_EQ(spinner->imageList[7]->color, spinner->inactiveColor);
  spinner->ForceStop();
  world.FrameSeconds(0.4f);
  EXPECT_TRUE(spinner->isIdle());
  EXPECT_FLOAT_EQ(spinner->canvasGroup->alpha, 0.0f);
}

TEST_F(TransitionViewsTest, StopDuringTheSpinnersFadeInFadesOutWithoutAPulse) {
  game::LoadingView* loading = world.manager->loadingView();
  loading->Show();
  game::LoadingSpinner* spinner = loading->loadingSpinner;
  spinner->Play();
  // Three frames are 0.05 s, so Stop arrives during the fade-in.
  world.Frame(3);
  spinner->Stop();
  // Collected on each of the 40 frames, about 0.67 s, because a brief pulse would be missed by one
  // check at the end.
  bool lit = false;
  for (int i = 0; i < 40; ++i) {
    world.Frame();
    for (auto* mark : spinner->imageList) lit |= mark->color == spinner->activeColor;
  }
  EXPECT_FALSE(lit);
  EXPECT_TRUE(spinner->isIdle());
  spinner->Play();  // idle again: a new animation starts from the top
  EXPECT_TRUE(spinner->isPlay);
}

TEST_F(TransitionViewsTest, TickerSlidesInRestsThenDriftsOutAndRepeats) {
  game::TickerView* view = world.manager->tickerView();
  view->Show();
  Ticker* ticker = view->ticker;
  auto& pos = ticker->tickerMessageRectTransform->anchoredPosition;
  ticker->Cancel();
  ticker->Clear();
  world.Frame(3);
  EXPECT_EQ(ticker->state, Ticker::State::Select);
  EXPECT_FALSE(ticker->tickerMessage->gameObject()->activeSelf());
  ticker->Add("Cut every patch of grass!");
  world.Frame();
  EXPECT_EQ(ticker->state, Ticker::State::In);
  EXPECT_EQ(ticker->tickerMessage->text(), "Cut every patch of grass!");
  EXPECT_FLOAT_EQ(ticker->startX, ticker->stopX + ticker->tickerWidth);
  EXPECT_GT(ticker->tickerWidth, 1000.0f);
  float entered = pos.x;
  world.Frame();
  EXPECT_NEAR(entered - pos.x, Ticker::IN_SPEED * mowrace::test::UITestWorld::kDt, 1e-2f);
  // The cap makes a ticker that never arrives fail the state check below instead of looping
  // without end.
  int frames = 0;
  while (ticker->state == Ticker::State::In && frames++ < 500) world.Frame();
  EXPECT_EQ(ticker->state, Ticker::State::Wait);
  EXPECT_FLOAT_EQ(pos.x, ticker->stopX);
  // The extra 0.02 s exceeds one 1/60 s step, so the rest is over despite rounding to whole
  // frames.
  world.FrameSeconds(Ticker::WAIT_TIME + 0.02f);
  EXPECT_EQ(ticker->state, Ticker::State::Out);
  float before = pos.x;
  world.Frame();
  EXPECT_NEAR(before - pos.x, Ticker::OUT_SPEED * mowrace::test::UITestWorld::kDt, 1e-2f);
  EXPECT_FLOAT_EQ(ticker->endX, ticker->stopX - ticker->tickerMessageRectTransform->sizeDelta.x);
  frames = 0;
  while (ticker->state == Ticker::State::Out && frames++ < 5000) world.Frame();
  EXPECT_LT(pos.x, ticker->endX);
  world.Frame();
  EXPECT_EQ(ticker->state, Ticker::State::In) << "the only message comes round again";
  world.Frame(5);
  // Cancel without Clear keeps the message queued, so the next frame puts it back at startX and
  // the slide starts over.
  ticker->Cancel();
  world.Frame();
  EXPECT_EQ(ticker->state, Ticker::State::In);
  EXPECT_FLOAT_EQ(pos.x, ticker->startX);
}

// The view is never shown here, so ten frames leave the state at Select, whereas a shown ticker
// takes up a message in one.
TEST_F(TransitionViewsTest, TickerHiddenDoesNotAdvance) {
  game::TickerView* view = world.manager->tickerView();
  view->ticker->Add("hello");
  world.Frame(10);
  EXPECT_EQ(view->ticker->state, Ticker::State::Select);
}

TEST_F(TransitionViewsTest, IndicatorWrapsAndASingleMarkNeverChanges) {
  auto* view = game::UIViewManager::Instance().AddView<game::IndicatorView>("indicatorView", true);
  ASSERT_NE(view, nullptr);
  view->Init(1);
  glm::vec4 before = view->markList[0]->color;
  view->Next();
  view->Prev();
  EXPECT_EQ(view->markList[0]->color, before);
  view->Init(5);
  ASSERT_EQ(view->markList.size(), 5u);
  struct Case {
    int index, lit;
  };
  for (Case c : {Case{-1, 4}, Case{5, 0}, Case{2, 2}}) {
    view->SetCurrentIndex(c.index);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(view->markList[static_cast<size_t>(i)]->color,
                i == c.lit ? glm::vec4(1.0f, 0.83f, 0.22f, 1.0f) : glm::vec4(1.0f, 0.97f, 0.88f, 0.55f))
          << "index " << c.index << " mark " << i;
  }
}

TEST_F(TransitionViewsTest, WipeClosesInAboutTwoSecondsAndServesOneWipe) {
  auto* wipe = game::UIViewManager::Instance().AddView<game::WipeView>("wipeView", true);
  ASSERT_NE(wipe, nullptr);
  int finished = 0;
  wipe->Init(nullptr, nullptr, [&] { ++finished; });
  wipe->StartWipeAnimation();
  // After 114 frames the cover is opaque but the callback has not run; 18 more, 2.2 s in all, must
  // bring it.
  world.FrameSeconds(1.9f);
  EXPECT_EQ(finished, 0);
  EXPECT_GE(wipe->canvasGroup->alpha, 1.0f);
  world.FrameSeconds(0.3f);
  EXPECT_EQ(finished, 1);
  wipe->StartWipeAnimation();
  world.Frame(3);
  EXPECT_EQ(finished, 1);
}

}  // namespace

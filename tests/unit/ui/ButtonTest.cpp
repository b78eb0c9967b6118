#include <gtest/gtest.h>

#include "GameUITestWorld.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"

namespace {

using game::PopupView;
using game::UIViewManager;

class PopupButtonTest : public ::testing::Test {
 protected:
  mowrace::test::GameUITestWorld world;
  PopupView* popup = nullptr;

  void SetUp() override {
    world.FrameSeconds(1.5f);  // the re-press lock counts from the start of the run
    popup = UIViewManager::Instance().AddView<PopupView>("popupView", true);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use popup
    // without checking it.
    ASSERT_NE(popup, nullptr);
    world.Frame(20);  // let the dialog finish popping in
  }
  // Worked out anew at each call, because SetOk moves the button.
  glm::vec2 Yes() { return world.CenterOf(popup->yesButton->gameObject()); }
};

TEST_F(PopupButtonTest, YesRunsTheCallbackFirstThenCloses) {
  engine::Ref<game::UIView> ref(popup);
  bool stillOpenDuringCallback = false;
  PopupView* handedBack = nullptr;
  popup->Init(
      "Upload", "Send your record?",
      [&] {
        stillOpenDuringCallback = UIViewManager::Instance().GetView("popupView") == ref.get();
        handedBack = UIViewManager::Instance().AddView<PopupView>("popupView", true);
      },
      nullptr);
  world.Tap(Yes());
  EXPECT_TRUE(stillOpenDuringCallback);
  EXPECT_EQ(handedBack, popup) << "a popup asked for inside the callback is the same popup";
  EXPECT_EQ(UIViewManager::Instance().GetView("popupView"), nullptr);
  world.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(PopupButtonTest, NoWithoutCallbackJustCloses) {
  popup->Init("t", "m", nullptr, nullptr);
  popup->SetYesNo();
  EXPECT_EQ(popup->noText->text(), "no_button");  // no master data loaded: the key shows
  world.Tap(world.CenterOf(popup->noButton->gameObject()));
  EXPECT_EQ(UIViewManager::Instance().GetView("popupView"), nullptr);
}

TEST_F(PopupButtonTest, SecondTapWithinASecondOfRealTimeIsIgnoredEvenWhenPaused) {
  int runs = 0;
  popup->yesButton->onClickAction = game::ButtonAction([&] { ++runs; }, game::ButtonSE::OK, 1.0f);
  engine::Time::setTimeScale(0);  // a paused race: the lock still runs on real time
  world.Tap(Yes());
  world.FrameSeconds(0.5f);
  world.Tap(Yes());
  EXPECT_EQ(runs, 1);
  // 0.5 and 0.7 seconds make 1.2 since the first tap, past the one-second lock.
  world.FrameSeconds(0.7f);
  world.Tap(Yes());
  EXPECT_EQ(runs, 2);
  // The time scale is global and would otherwise stay at zero for later tests.
  engine::Time::setTimeScale(1);
}

TEST_F(PopupButtonTest, TapOnADeadButtonRunsNothingButStartsTheLock) {
  int runs = 0;
  popup->yesButton->onClickAction = game::ButtonAction([&] { ++runs; });
  popup->yesButton->interactable = false;
  world.Tap(Yes());
  popup->yesButton->interactable = true;
  world.FrameSeconds(0.5f);
  // The button works again, but the lock begun by the dead tap is only half over. The next tap
  // comes at about 1.1 seconds and runs.
  world.Tap(Yes());
  EXPECT_EQ(runs, 0);
  world.FrameSeconds(0.6f);
  world.Tap(Yes());
  EXPECT_EQ(runs, 1);
}

TEST_F(PopupButtonTest, SetOkLeavesOneCentredButton) {
  popup->Init("t", "m", nullptr, nullptr);
  popup->SetOk();
  // The layout needs a frame to move the remaining button before its position is read.
  world.Frame();
  EXPECT_FALSE(popup->noButton->gameObject()->activeSelf());
  EXPECT_EQ(popup->yesText->text(), "ok_button");
  glm::vec2 yes = Yes();
  glm::vec2 dialog = world.CenterOf(popup->gameObject()->transform().Find("Dialog")->gameObject());
  EXPECT_NEAR(yes.x, dialog.x, 1.0f);
}

TEST(UITextTest, PlayerNamesWithMarkupShowAsTyped) {
  mowrace::test::UITestWorld world;
  engine::GameObject* go = engine::GameObject::Create("Name", engine::FindGameObject("RootUI"));
  auto* label = go->AddComponent<game::UIText>();
  label->SetPlainText("<color=red>Mow</color>&King");
  // PlainText yields what a reader sees. Had the tag been taken as markup, it would be missing
  // here.
  EXPECT_EQ(engine::RichText::PlainText(label->text()), "<color=red>Mow</color>&King");
}

}  // namespace

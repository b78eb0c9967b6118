#include <gtest/gtest.h>

#include <algorithm>

#include "GameUITestWorld.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/core/FadeView.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/LoadingView.h"
#include "game/core/PopupView.h"
#include "game/core/TickerView.h"

namespace {

using game::UIView;
using game::UIViewManager;

class ViewManagerTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the world is complete before Instance() is
  // called for the reference below.
  mowrace::test::GameUITestWorld world;
  UIViewManager& views = UIViewManager::Instance();
};

TEST_F(ViewManagerTest, ManagedNameOpensOnceAndLivesUnderRootUI) {
  UIView* first = views.AddView("popupView", true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(views.AddView("popupView", true), first);
  EXPECT_EQ(views.GetView("popupView"), first);
  EXPECT_EQ(first->gameObject()->name(), "popupView");
  EXPECT_EQ(first->gameObject()->transform().parent(), views.rootUI());
  // The capitalised name finds the same asset but is a registry entry of its own.
  UIView* capital = views.AddView("PopupView", true);
  ASSERT_NE(capital, nullptr);
  EXPECT_NE(capital, first);
  EXPECT_EQ(dynamic_cast<game::PopupView*>(capital) != nullptr, true);
  EXPECT_EQ(views.AddView("noSuchView", true), nullptr);
}

TEST_F(ViewManagerTest, RemoveViewDestroysManagedAndOnlyUnregistersPersistent) {
  // The Ref tests false once its view is destroyed, so it can be checked after the frame, when a
  // raw pointer would dangle.
  engine::Ref<UIView> popup(views.AddView("popupView", true));
  UIView* fade = world.manager->fadeView();
  ASSERT_NE(views.GetView("fadeView"), nullptr);
  views.RemoveView(popup.get());
  views.RemoveView(popup.get());  // twice is harmless
  views.RemoveView(nullptr);
  views.RemoveView(fade);
  EXPECT_EQ(views.GetView("popupView"), nullptr);
  EXPECT_EQ(views.GetView("fadeView"), nullptr);
  world.Frame();
  EXPECT_FALSE(popup);
  EXPECT_TRUE(engine::IsAlive(fade));
}

// After the rename, RemoveView leaves the "popupView" entry in place yet still destroys the
// object, so the lookup yields null once the frame has run.
TEST_F(ViewManagerTest, RenamedViewStaysRegisteredButIsStillDestroyed) {
  engine::Ref<UIView> popup(views.AddView("popupView", true));
  popup->gameObject()->setName("renamed");
  views.RemoveView(popup.get());
  EXPECT_EQ(views.GetView("popupView"), popup.get());
  world.Frame();
  EXPECT_FALSE(popup);
  EXPECT_EQ(views.GetView("popupView"), nullptr) << "a destroyed view is absent, never dangling";
}

TEST_F(ViewManagerTest, DestroyAllEmptiesTheRegistryAndKeepsThePersistentViewsAsTheyWere) {
  engine::Ref<UIView> popup(views.AddView("popupView", true));
  engine::Ref<UIView> wipe(views.AddView("wipeView", true));
  world.manager->fadeView()->Show();
  views.DestroyAll();
  for (const char* name :
       {"popupView", "wipeView", "fadeView", "loadingView", "globalMenuView", "tickerView"})
    EXPECT_EQ(views.GetView(name), nullptr) << name;
  world.Frame();
  EXPECT_FALSE(popup);
  EXPECT_FALSE(wipe);
  EXPECT_TRUE(world.manager->fadeView()->isShown());
  EXPECT_FALSE(world.manager->tickerView()->isShown());
  EXPECT_TRUE(engine::IsAlive(world.manager->globalMenuView()));
  EXPECT_TRUE(engine::IsAlive(world.manager->loadingView()));
}

}  // namespace

namespace {

TEST(PopupPopIn, TheDialogGrowsPastFullSizeAndSettlesAtItEvenOverAPausedRace) {
  mowrace::test::GameUITestWorld world;
  auto* popup = UIViewManager::Instance().AddView<game::PopupView>("popupView", true);
  ASSERT_NE(popup, nullptr);
  engine::Time::setTimeScale(0.0f);
  popup->Init("t", "m", nullptr, nullptr);
  EXPECT_LT(popup->dialogScale(), 0.7f);
  float largest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    largest = std::max(largest, popup->dialogScale());
  }
  engine::Time::setTimeScale(1.0f);
  EXPECT_GT(largest, 1.02f);
  EXPECT_EQ(popup->dialogScale(), 1.0f);
}

}  // namespace

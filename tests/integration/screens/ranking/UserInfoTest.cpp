#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ranking/UserInfoView.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace {

using game::GamePlayerPrefs;

// The profile the global menu opens: the stored name (shown as typed, markup and all), id, online wins
// and the three tuning levels; close removes it.
TEST(UserInfoView, ShowsThePlayersOwnProfile) {
  mowrace::test::RankingWorld w;
  GamePlayerPrefs::SetUserName("<b>Mo</b>");
  GamePlayerPrefs::SetUserId(4711);
  for (int i = 0; i < 3; ++i) GamePlayerPrefs::AddVSWin();
  GamePlayerPrefs::SetTuningSpeed(2);
  GamePlayerPrefs::SetTuningSteering(0);
  GamePlayerPrefs::SetTuningAccel(3);
  auto* screen =
      dynamic_cast<game::IUserInfoScreen*>(game::UIViewManager::Instance().AddView("userInfoView", true));
  ASSERT_NE(screen, nullptr);
  screen->InitForSelf();
  auto* view = dynamic_cast<game::UserInfoView*>(screen);
  EXPECT_EQ(view->userId->text(), "4711");
  EXPECT_NE(view->userName->text().find("Mo"), std::string::npos);
  EXPECT_EQ(view->userName->text().find("<b>"), std::string::npos);  // escaped, never read as bold
  EXPECT_EQ(view->winVSRecord->text(), "Online wins: 3");
  EXPECT_EQ(view->speedValue->text(), "2");
  EXPECT_EQ(view->steeringValue->text(), "0");
  EXPECT_EQ(view->accelValue->text(), "3");
  EXPECT_TRUE(view->tuningGroup->activeSelf());
  w.Tap(view->closeButton->gameObject());
  EXPECT_EQ(game::UIViewManager::Instance().GetView("userInfoView"), nullptr);
}

TEST(UserInfoView, AnotherPlayerShowsNameIdAndWinsOnly) {
  mowrace::test::RankingWorld w;
  auto* view = game::UIViewManager::Instance().AddView<game::UserInfoView>("userInfoView", true);
  ASSERT_NE(view, nullptr);
  view->InitForOthers("Racer9", 99, 12);
  EXPECT_EQ(view->userName->text(), "Racer9");
  EXPECT_EQ(view->userId->text(), "99");
  EXPECT_EQ(view->winVSRecord->text(), "Online wins: 12");
  EXPECT_FALSE(view->tuningGroup->activeSelf());
}

}  // namespace

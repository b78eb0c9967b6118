#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/services/ReviewManager.h"
#include "game/services/ServiceTexts.h"
#include "game/services/ShareNoticeView.h"
#include "game/services/SnsUtility.h"
#include "platform/share/WebShare.h"
#include "tests/integration/services/ServicesWorld.h"

namespace {

using game::SnsUtility;
using mowrace::test::ServicesWorld;

platform::ServiceSettings Settings() {
  platform::ServiceSettings s;
  s.share.pageUrl = "https://share.test/challenge";
  s.share.storeUrl = "https://store.test/mowrace";
  return s;
}

// The table's result is dereferenced at once, so the id must belong to a course in the loaded
// data.
std::string CourseName(int id) {
  return game::Localize(game::DataManager::Instance().courseDataTable.GetByCourseId(id)->courseName);
}

game::PopupView* Popup() {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("popupView"));
}

TEST(ShareTest, TheMessageNamesPlayerCourseAndTimeAndLinksToTheSharersGhost) {
  ServicesWorld world(Settings());
  game::GamePlayerPrefs::SetUserId(42);
  game::GamePlayerPrefs::SetUserName("Ann");
  const std::string message = SnsUtility::GetSnsMessage(3, "01:02:345");
  const std::string record = game::DataManager::Instance().MasterTextCollection()->LocalizeFormat(
      "sns_record_0001", "Ann", CourseName(3), "01:02:345");
  EXPECT_EQ(message, record + "\nhttps://share.test/challenge?user_id=42&track_id=3\n" +
                         game::Localize("sns_record_0003"));
  EXPECT_NE(record.find("Ann"), std::string::npos);
  EXPECT_NE(record.find(CourseName(3)), std::string::npos);

  // A page address that already has a query gets the player's after it.
  game::PlatformServices::Current().settings.share.pageUrl = "https://share.test/c?lang=en";
  EXPECT_EQ(SnsUtility::GetShareLink(3), "https://share.test/c?lang=en&user_id=42&track_id=3");
}

TEST(ShareTest, TheShareSheetCopiesTheMessageSaysSoAndCountsOneShare) {
  ServicesWorld world(Settings());
  game::GamePlayerPrefs::SetUserId(7);
  // A name with markup in it shows whether the share sheet copies the very text that GetSnsMessage
  // builds.
  game::GamePlayerPrefs::SetUserName("<b>Mow</b>");
  SnsUtility::OpenSns(1, "00:55:100");
  EXPECT_EQ(world.clipboard->text, SnsUtility::GetSnsMessage(1, "00:55:100"));
  EXPECT_TRUE(world.opener->opened.empty());
  game::ShareNoticeView* notice = game::ShareNoticeView::Current();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->message(), game::ServiceText("sns_copied_0001"));
  auto lines = world.AnalyticsLines();
  // This must stop the test on a mismatch, because the next line reads the first entry.
  ASSERT_EQ(lines.size(), 1u);
  auto event = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(event["event"], "shareSns");
  EXPECT_EQ(event["parameters"], nlohmann::json({{"platform", "Chooser"}}));
  // The notice goes away by itself.
  world.FrameSeconds(game::ShareNoticeView::SHOW_SECONDS + 0.2f);
  EXPECT_EQ(game::ShareNoticeView::Current(), nullptr);
}

TEST(ShareTest, DirectPostsOpenTheirWebSharePagesAndSendNoAnalytics) {
  ServicesWorld world(Settings());
  game::GamePlayerPrefs::SetUserId(42);
  game::GamePlayerPrefs::SetUserName("Ann");
  const std::string message = SnsUtility::GetSnsMessage(2, "01:00:000");
  SnsUtility::OpenTwitter(2, "01:00:000");
  SnsUtility::OpenLine(2, "01:00:000");
  SnsUtility::OpenFacebook(2, "01:00:000");
  EXPECT_EQ(world.opener->opened,
            (std::vector<std::string>{platform::WebShare::Twitter(message), platform::WebShare::Line(message),
                                      platform::WebShare::Facebook()}));
  EXPECT_EQ(world.opener->opened[2].find("Ann"), std::string::npos) << "Facebook gets an empty post";
  EXPECT_FALSE(world.clipboard->text.has_value());
  EXPECT_TRUE(world.AnalyticsLines().empty());
}

TEST(ShareTest, TheReviewRequestOpensTheStorePageOnlyOnYes) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "cancel");
    ServicesWorld world(Settings());
    world.SettleButtons();
    game::ReviewManager::Instance().RequestReviewInApp();
    game::PopupView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), game::Localize("app_review_title"));
    EXPECT_EQ(popup->text->text(), game::Localize("app_review_desc"));
    // A double click opens the page once.
    world.Tap(yes ? popup->yesButton->gameObject() : popup->noButton->gameObject(), 2);
    world.Frame();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(world.opener->opened,
              yes ? std::vector<std::string>{"https://store.test/mowrace"} : std::vector<std::string>{});
  }
}

}  // namespace

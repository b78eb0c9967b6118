#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/screens/ranking/RankingView.h"
#include "game/screens/ranking/UserSearchView.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace {

using game::UserSearchView;
using mowrace::test::RankingWorld;

struct SearchCase {
  std::string name;
  std::string typed;
  std::string title;    // of the popup that answers
  std::string message;  // "" for any
  int course = 1;       // the ranking searched from
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

class UserSearch : public ::testing::TestWithParam<SearchCase> {};

// From the ranking's search button: the typed id, through the link event and the server's player
// lookup, to the popup that answers. The seeded racer 1 is "Racer0" with 01:00:000 on course 1.
TEST_P(UserSearch, TypedIdEndsInTheRightPopup) {
  const SearchCase& c = GetParam();
  RankingWorld w;
  w.SeedRuns("0001", 5);
  game::RankingView* ranking = w.OpenRanking(c.course);
  ASSERT_NE(ranking, nullptr);
  // The link event waits for a scene of the home kind; the ranking here sits on one.
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  w.Tap(ranking->searchButton->gameObject());
  auto* search = dynamic_cast<UserSearchView*>(game::UIViewManager::Instance().GetView("userSearchView"));
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->titleText->text(), "Find Player");
  search->searchInput->setText(c.typed);
  w.Tap(search->searchButton->gameObject());
  ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
  game::PopupView* popup = w.Popup();
  EXPECT_EQ(popup->title->text(), c.title);
  if (!c.message.empty()) EXPECT_EQ(popup->text->text(), c.message);
  // The search stays open under the answer and closes with its own button.
  w.Tap(popup->noButton->gameObject()->activeSelf() ? popup->noButton->gameObject()
                                                    : popup->yesButton->gameObject());
  w.Frame();
  w.Tap(search->closeButton->gameObject());
  EXPECT_EQ(game::UIViewManager::Instance().GetView("userSearchView"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserSearch,
    ::testing::Values(
        SearchCase{"Letters", "abc", "Find Player", "No player with ID 0 was found."},
        SearchCase{"Empty", "", "Find Player", "No player with ID 0 was found."},
        SearchCase{"DigitsThenLetters", "12ab", "Find Player", "No player with ID 0 was found."},
        SearchCase{"TooLarge", "2147483648", "Find Player", "No player with ID 0 was found."},
        SearchCase{"Negative", "-5", "Find Player", "No player with ID -5 was found."},
        SearchCase{"Unknown", "99999", "Find Player", "No player with ID 99999 was found."},
        SearchCase{"Known", "1", "A Challenge!",
                   "Racer0 has challenged you to beat 01:00:000 on Backyard Loop. Take the challenge?"},
        // A player who is there but has no time on this course is not "not found".
        SearchCase{"KnownWithoutATimeHere", "1", "A Challenge!",
                   "Racer0 has no time on Flowerbed Bend yet, so there is no ghost to race.", 2}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST(UserSearchView, ParsesOnlyWholeThirtyTwoBitNumbers) {
  EXPECT_EQ(UserSearchView::ParseUserId("42"), 42);
  EXPECT_EQ(UserSearchView::ParseUserId("+42"), 42);
  EXPECT_EQ(UserSearchView::ParseUserId("2147483647"), 2147483647);
  EXPECT_EQ(UserSearchView::ParseUserId("-2147483648"), -2147483647 - 1);
  for (const char* bad :
       {"", "+", "-", "2147483648", "99999999999999999999", "4 2", "42 ", "0x10", "1e3", "４２"})
    EXPECT_FALSE(UserSearchView::ParseUserId(bad).has_value()) << bad;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ranking/RankingList.h"
#include "tests/integration/screens/event/EventWorld.h"
#include "tests/integration/screens/fit/LayoutAudit.h"
#include "tests/integration/screens/watch/WatchWorld.h"

namespace {

using mowrace::test::LayoutAudit;
using mowrace::test::RankingWorld;

struct Shape {
  const char* name;
  int width, height;
};

class WatchFit : public ::testing::TestWithParam<Shape> {};

// The ranking's rows with their Watch and Race buttons, and the watch screen itself, at every window
// shape from a phone held upright to an ultra-wide monitor: no control on another, none outside the safe
// area, no label larger than its box.
TEST_P(WatchFit, RankingRowsAndTheWatchScreenFit) {
  const Shape& shape = GetParam();
  for (platform::SystemLanguage language :
       {platform::SystemLanguage::English, platform::SystemLanguage::Japanese}) {
    SCOPED_TRACE(static_cast<int>(language));
    RankingWorld w(false, shape.width, shape.height);
    game::GamePlayerPrefs::SetLanauge(language);
    const int64_t fastest = w.SeedRuns("0001", 8);
    mowrace::test::SeedWatchRun(w, fastest, 60000);
    game::RankingView* ranking = w.OpenRanking(1);
    ASSERT_NE(ranking, nullptr);
    ASSERT_NE(mowrace::test::RowOf(ranking, fastest), nullptr);
    for (int i = 0; i < 60; ++i) w.Frame();
    std::string report;
    for (const std::string& problem : LayoutAudit::OfScreen("ranking").problems) report += "\n  " + problem;
    EXPECT_TRUE(report.empty()) << shape.name << report;
    report.clear();
    game::UIViewManager::Instance().RemoveView(ranking);
    {
      // The event course's ranking shares the rows.
      mowrace::test::EventClock clock(*game::LocalDateTime::Parse("2027-01-10 10:00:00"));
      const int64_t eventFirst = w.SeedRuns("0010", 8);
      game::EventView* event = mowrace::test::OpenEvent(w, 10);
      ASSERT_NE(event, nullptr);
      game::RankingItem* row = mowrace::test::RowOf(event->rankingList, eventFirst);
      ASSERT_NE(row, nullptr);
      ASSERT_NE(row->watchButton, nullptr);
      for (int i = 0; i < 60; ++i) w.Frame();
      for (const std::string& problem : LayoutAudit::OfScreen("event").problems) report += "\n  " + problem;
      EXPECT_TRUE(report.empty()) << shape.name << report;
      report.clear();
      game::UIViewManager::Instance().RemoveView(event);
    }
    ranking = w.OpenRanking(1);
    ASSERT_NE(ranking, nullptr);
    auto scene = mowrace::test::OpenWatch(w, mowrace::test::RowOf(ranking, fastest));
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < 60; ++i) w.Frame();
    for (const std::string& problem : LayoutAudit::OfScreen("watch").problems) report += "\n  " + problem;
    EXPECT_TRUE(report.empty()) << shape.name << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WatchFit,
                         ::testing::Values(Shape{"Portrait9x16", 720, 1280}, Shape{"Square", 900, 900},
                                           Shape{"Landscape4x3", 1024, 768},
                                           Shape{"Landscape16x9", 1280, 720}, Shape{"Wide21x9", 2560, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterMissionCollection.h"
#include "game/services/AuthUtility.h"
#include "game/services/Utility.h"
#include "platform/games/LocalGamesService.h"
#include "tests/integration/services/ServicesWorld.h"

namespace {

using game::Grade;
using game::Utility;
using mowrace::test::ServicesWorld;

platform::ServiceSettings SignedIn() {
  platform::ServiceSettings s;
  s.games.signIn = true;
  return s;
}

// Course 1's missions in data order, with targets that get stricter down the list, which the cases
// below are written against.
std::vector<const game::MasterMission*> CourseOneMissions() {
  // The callers index three missions, but a failed EXPECT here does not stop them, so they assert
  // the size again themselves.
  auto missions = game::DataManager::Instance().MasterMissionCollection()->GetByGroupId(1);
  EXPECT_EQ(missions.size(), 3u);
  for (std::size_t i = 1; i < missions.size(); ++i) EXPECT_LT(missions[i]->time, missions[i - 1]->time);
  return missions;
}

TEST(UtilityMissionTest, EachMissionPaysOnceInDataOrderAndIsReported) {
  ServicesWorld world(SignedIn());
  game::AuthUtility::Auth(nullptr);
  ASSERT_TRUE(game::AuthUtility::AuthFlag());
  const auto m = CourseOneMissions();
  ASSERT_EQ(m.size(), 3u);
  const float t0 = static_cast<float>(m[0]->time), t1 = static_cast<float>(m[1]->time),
              t2 = static_cast<float>(m[2]->time);

  struct Run {
    float time;
    std::vector<int> cleared;
    int coinsAdded;
  };
  // One player's runs on the course, one after another.
  const Run runs[] = {
      {t0 + 0.001f, {}, 0},                                            // just too slow for every target
      {t0, {m[0]->id}, m[0]->reward},                                  // exactly on the first target
      {t0 - 1.0f, {}, 0},                                              // the first is paid already
      {t2 - 5.0f, {m[1]->id, m[2]->id}, m[1]->reward + m[2]->reward},  // two at once, in data order
      {t2 - 5.0f, {}, 0},
      {t1, {}, 0},
  };
  auto& just = game::GameDataManager::Instance().clearedMissionJust;
  for (const Run& run : runs) {
    SCOPED_TRACE("time " + std::to_string(run.time));
    const int before = game::GamePlayerPrefs::GetCoin();
    Utility::CheckMission(run.time, 1);
    EXPECT_EQ(just, run.cleared);
    EXPECT_EQ(game::GamePlayerPrefs::GetCoin() - before, run.coinsAdded);
  }
  for (const auto* mission : m)
    EXPECT_TRUE(game::GamePlayerPrefs::IsClearMission(mission->id)) << mission->id;

  // Every cleared mission reached the games service and is kept in the profile.
  platform::LocalGamesService again(world.profile, true);
  for (const auto* mission : m) {
    const auto* achievement = again.Find(mission->achievementAnd);
    ASSERT_NE(achievement, nullptr) << mission->achievementAnd;
    EXPECT_TRUE(achievement->unlocked()) << mission->achievementAnd;
  }
}

TEST(UtilityMissionTest, FastestRunClearsEverythingAndOtherCoursesStayUntouched) {
  ServicesWorld world;
  const auto m = CourseOneMissions();
  ASSERT_EQ(m.size(), 3u);
  auto& just = game::GameDataManager::Instance().clearedMissionJust;
  // A leftover id shows that the list is emptied even when the course has no missions at all.
  just = {999};
  const int before = game::GamePlayerPrefs::GetCoin();
  Utility::CheckMission(0.5f, 9999);  // a course without missions only empties the list
  EXPECT_TRUE(just.empty());
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), before);

  // Exactly on the strictest target, which is enough to clear it. The other two targets are longer
  // times and are cleared by the same run.
  Utility::CheckMission(static_cast<float>(m[2]->time), 1);
  EXPECT_EQ(just, (std::vector<int>{m[0]->id, m[1]->id, m[2]->id}));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), before + m[0]->reward + m[1]->reward + m[2]->reward);
  for (const auto* mission : game::DataManager::Instance().MasterMissionCollection()->GetByGroupId(2))
    EXPECT_FALSE(game::GamePlayerPrefs::IsClearMission(mission->id)) << mission->id;
}

struct CoinCase {
  Grade grade;
  float bonus;
  int raceCoins;
  int withVideo;
};

TEST(UtilityCoinTest, RaceRewardFollowsTheCourseGrade) {
  const CoinCase cases[] = {
      {Grade::Bronze, 1.2f, 12, 24}, {Grade::Silver, 1.5f, 15, 30},  {Grade::Gold, 2.0f, 20, 40},
      {Grade::Event, 1.0f, 10, 20},  {Grade::Invalid, 1.0f, 10, 20},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.grade));
    EXPECT_EQ(Utility::GetDifficultyBonus(c.grade), c.bonus);
    const int coins = Utility::GetRaceRewardCoin(c.grade);
    EXPECT_EQ(coins, c.raceCoins);
    // The video doubles the reward: the bonus multiplier is 2, so one more reward on top.
    EXPECT_EQ(coins + Utility::GetBonusRewardCoin(coins, 2), c.withVideo);
  }
}

TEST(UtilityCoinTest, TuningPriceAndAffordability) {
  ServicesWorld world;
  // Each level costs 20 coins, so three levels come to 60.
  const std::pair<int, int> prices[] = {{0, 0}, {1, 20}, {3, 60}, {5, 100}};
  for (const auto& [levels, price] : prices) EXPECT_EQ(Utility::GetTuningCost(levels), price) << levels;

  game::GamePlayerPrefs::SetCoin(60);
  // The balance of 60 may be spent to the last coin; 61 is the first cost refused.
  const std::pair<int, bool> affordable[] = {{0, true}, {59, true}, {60, true}, {61, false}};
  for (const auto& [cost, ok] : affordable) EXPECT_EQ(Utility::CanUseCoin(cost), ok) << cost;
}

TEST(UtilityTextTest, SimpleTimeShowsOnlyTheNonZeroParts) {
  ServicesWorld world;
  const std::string min = game::Localize("course_minutes"), sec = game::Localize("course_seconds");
  const std::pair<float, std::string> cases[] = {
      {60.0f, "1" + min}, {70.0f, "1" + min + "10" + sec}, {45.0f, "45" + sec},
      {0.0f, ""},         {125.0f, "2" + min + "5" + sec}, {1.5f, "1" + sec + "500"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(Utility::GetTimeSimpleString(t), text) << t;
}

TEST(UtilityTextTest, BlankTextIsNullOrWhiteSpace) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"   ", true}, {"\t\n ", true}, {" a ", false}, {"mower", false}};
  for (const auto& [text, blank] : cases)
    EXPECT_EQ(Utility::IsNullOrWhiteSpace(text), blank) << '"' << text << '"';
}

TEST(UtilityTextTest, TuningTextOfARankingRow) {
  const auto start = Utility::GetTuningDataDictionary("");
  EXPECT_EQ(start, (std::map<std::string, int>{{"accel", 0}, {"speed", 1}, {"steering", 3}}));
  const auto row = Utility::GetTuningDataDictionary(R"({"speed":4,"steering":1,"accel":0,"extra":7})");
  EXPECT_EQ(row, (std::map<std::string, int>{{"accel", 0}, {"extra", 7}, {"speed", 4}, {"steering", 1}}));
}

TEST(UtilitySceneTest, CamerasObjectsAndCourses) {
  ServicesWorld world;
  auto* home = engine::GameObject::Create("HomeCamera")->AddComponent<engine::Camera>();
  home->transform().setPosition({5.0f, 5.0f, 5.0f});
  home->transform().setEulerAngles({10.0f, 20.0f, 0.0f});
  Utility::SetHomeCamera(home);
  Utility::SetHomeCamera(nullptr);
  EXPECT_EQ(home->transform().position(), glm::vec3(0.0f, 1.0f, -10.0f));
  EXPECT_NEAR(std::abs(glm::dot(home->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
  EXPECT_EQ(home->clearFlags, engine::Camera::ClearFlags::SolidColor);
  EXPECT_EQ(home->backgroundColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(home->farClipPlane, 1000.0f);

  engine::GameObject* a = engine::GameObject::Create("Garage");
  engine::GameObject* b = engine::GameObject::Create("Mower");
  engine::GameObject* c = engine::GameObject::Create("Mower");
  EXPECT_EQ(Utility::GetObjectByName({nullptr, a, b, c}, "Mower"), b);
  EXPECT_EQ(Utility::GetObjectByName({a, b}, "Shed"), nullptr);

  const auto courses = Utility::GetCourseDataAllList();
  const auto& table = game::DataManager::Instance().courseDataTable.courseDataList;
  ASSERT_FALSE(courses.empty());
  EXPECT_EQ(courses.size(),
            static_cast<std::size_t>(std::count_if(table.begin(), table.end(),
                                                   [](const auto& course) { return course.raceType == 0; })));
  EXPECT_LT(courses.size(), table.size()) << "the shipped table has one-way courses to leave out";
  for (std::size_t i = 0; i < courses.size(); ++i) {
    EXPECT_EQ(courses[i]->raceType, 0);
    if (i > 0) {
      EXPECT_LT(courses[i - 1], courses[i]) << "table order";
    }
  }
}

game::PopupView* Popup() {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("popupView"));
}

TEST(UtilityPopupTest, EachPopupRunsTheAnswersCallbackAndCloses) {
  ServicesWorld world;
  world.SettleButtons();
  struct Case {
    const char* name;
    std::function<void(std::string&)> open;
    std::string title;
    bool yesNo;
    bool pressYes;
    std::string heard;
  };
  const Case cases[] = {
      {"ok",
       [](std::string& h) { Utility::ShowOkMessage("Tuning", "Not enough coins", [&h] { h += "ok"; }); },
       "Tuning", false, true, "ok"},
      {"challenge yes",
       [](std::string& h) {
         Utility::ShowChallenge(
             "Race Ann?", [&h] { h += "yes"; }, [&h] { h += "no"; });
       },
       game::Localize("challenge_info_0002"), true, true, "yes"},
      {"challenge no",
       [](std::string& h) {
         Utility::ShowChallenge(
             "Race Ann?", [&h] { h += "yes"; }, [&h] { h += "no"; });
       },
       game::Localize("challenge_info_0002"), true, false, "no"},
      {"event", [](std::string& h) { Utility::ShowEventOkMessage("Open now", [&h] { h += "event"; }); },
       game::Localize("event_info_0002"), false, true, "event"},
      {"ok without callback", [](std::string&) { Utility::ShowOkMessage("Title", "Body", nullptr); }, "Title",
       false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string heard;
    c.open(heard);
    game::PopupView* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), c.title);
    EXPECT_EQ(popup->text->alignment, engine::Text::Anchor::MiddleCenter);
    EXPECT_EQ(popup->noButton->gameObject()->activeSelf(), c.yesNo);
    world.Frame();
    world.Tap(c.pressYes ? popup->yesButton->gameObject() : popup->noButton->gameObject());
    EXPECT_EQ(heard, c.heard);
    world.Frame();
    EXPECT_EQ(Popup(), nullptr);
    world.SettleButtons();
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/IndicatorView.h"
#include "game/core/SceneFactory.h"
#include "game/core/ScreenContracts.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/CourseData.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/MedalArt.h"
#include "game/race/Medals.h"
#include "game/race/RaceScene.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseScene.h"
#include "game/screens/course/CourseScreens.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/MissionPanel.h"
#include "game/screens/course/SelectView.h"
#include "game/services/Utility.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/course/CourseWorld.h"

namespace {

using mowrace::test::CourseWorld;

const game::CourseData* Course(int courseId) {
  for (const game::CourseData* c : game::Utility::GetCourseDataAllList())
    if (c->courseId == courseId) return c;
  return game::DataManager::Instance().courseDataTable.GetByTrackName("Track" +
                                                                      game::CourseData::TrackName(courseId));
}

int LitMarks(const game::CourseInfoPanel& panel) {
  int n = 0;
  for (const engine::Image* mark : {panel.easyMark, panel.normalMark, panel.hardMark})
    if (mark->gameObject()->activeSelf()) ++n;
  return n;
}

// Every test starts from a player who has chosen nothing, in English.
class CourseSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { game::Utility::courseData = nullptr; }
  void TearDown() override {
    game::Utility::courseData = nullptr;
    game::SceneFactory::Register(game::SceneType::Home, nullptr);
    game::RegisterCourseScreens();
  }
  // Chooses `courseId` the way a finished race leaves it chosen (0 chooses nothing), then boots.
  static void BootOn(CourseWorld& world, int courseId) {
    game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
    world.Boot();
    // A player comes from the garage well after the game's first second, when the buttons' re-press
    // locks (counted from the start) are long over.
    world.Frame(70);
    if (courseId == 0) return;
    game::Utility::courseData = Course(courseId);
    // Back through the factory, as the race comes back.
    game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Course),
                                                    false);
    world.Frame();
    world.WaitForCourseScene();
  }
};

// The carousel in table order: 1 2 3 13 14 | 4 5 6 15 16 | 7 8 9 17 18 (Bronze | Silver | Gold); the one-way
// event courses are not in it.
struct CarouselCase {
  const char* name;
  int chosen;          // the course chosen before the scene opens; 0 none
  std::string steps;   // R right arrow, L left arrow, < flick left (next), > flick right (previous)
  int shownId;         // the course on the card afterwards
  int indicatorIndex;  // the lit page mark
  int marks;           // difficulty marks shown
};

class CarouselTest : public CourseSceneTest, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(CarouselTest, StepsWrapAndMarkDifficulty) {
  const CarouselCase& c = GetParam();
  CourseWorld world;
  BootOn(world, c.chosen);
  ASSERT_NE(world.view(), nullptr);
  ASSERT_EQ(world.view()->courseDataList.size(), 15u);
  for (char step : c.steps) {
    switch (step) {
      case 'R':
        world.Tap(world.select()->rightArrowButton->gameObject());
        break;
      case 'L':
        world.Tap(world.select()->leftArrowButton->gameObject());
        break;
      case '<':
        world.Flick({0.7f, 0.5f}, {0.3f, 0.52f});
        break;
      case '>':
        world.Flick({0.3f, 0.5f}, {0.7f, 0.48f});
        break;
    }
    // The arrows take a new press after their short repeat lock.
    world.Frame(15);
  }
  EXPECT_EQ(world.shownCourseId(), c.shownId);
  EXPECT_EQ(world.view()->courseDataList[static_cast<size_t>(world.view()->currentIndex)]->courseId,
            c.shownId);
  EXPECT_EQ(world.indicator()->currentIndex, c.indicatorIndex);
  EXPECT_EQ(world.indicator()->markList.size(), 15u);
  EXPECT_EQ(LitMarks(*world.view()->courseInfoPanel), c.marks);
  EXPECT_EQ(world.view()->courseInfoPanel->courseNameText->text(),
            game::Localize(Course(c.shownId)->courseName));
}

INSTANTIATE_TEST_SUITE_P(Course, CarouselTest,
                         ::testing::Values(CarouselCase{"NothingChosenOpensFirst", 0, "", 1, 0, 1},
                                           CarouselCase{"PrevFromFirstWrapsToLast", 0, "L", 18, 14, 3},
                                           CarouselCase{"NextFromLastWrapsToFirst", 18, "R", 1, 0, 1},
                                           CarouselCase{"ChosenSilverCourseOpensOnIt", 4, "", 4, 5, 2},
                                           CarouselCase{"TwoStepsIntoSilver", 13, "RRR", 5, 6, 2},
                                           CarouselCase{"BackAndForthAcrossTheWrap", 2, "LLLR", 18, 14, 3},
                                           CarouselCase{"OneWayCourseOpensFirst", 10, "", 1, 0, 1},
                                           CarouselCase{"FlickLeftIsNext", 1, "<<", 3, 2, 1},
                                           CarouselCase{"FlickRightIsPrevious", 1, "><", 1, 0, 1},
                                           CarouselCase{"FlickRightFromFirstWraps", 1, ">", 18, 14, 3}),
                         [](const ::testing::TestParamInfo<CarouselCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CourseSceneTest, MarksFollowTheGradeOfAnyCourse) {
  CourseWorld world;
  BootOn(world, 0);
  game::CourseInfoPanel& panel = *world.view()->courseInfoPanel;
  struct Row {
    game::Grade grade;
    int marks;
  };
  for (Row row : {Row{game::Grade::Gold, 3}, Row{game::Grade::Event, 1}, Row{game::Grade::Silver, 2},
                  Row{game::Grade::Invalid, 1}, Row{game::Grade::Bronze, 1}}) {
    game::CourseData course = *Course(1);
    course.grade = row.grade;
    panel.Init(course);
    EXPECT_EQ(LitMarks(panel), row.marks) << static_cast<int>(row.grade);
  }
  panel.Init(*Course(1));
}

TEST_F(CourseSceneTest, BestTimeAndMissionsComeFromTheStoredProgress) {
  CourseWorld world;
  game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey("0003"), 83.456f);
  game::GamePlayerPrefs::ClearMission(32);
  BootOn(world, 3);
  game::CourseInfoPanel& panel = *world.view()->courseInfoPanel;
  ASSERT_EQ(world.shownCourseId(), 3);
  EXPECT_EQ(panel.courseUserRecordText->text(), "01:23:456");
  const game::MissionPanel& missions = *panel.missionPanel;
  ASSERT_EQ(missions.conditionTextArray.size(), 3u);
  const std::vector<std::string> conditions = {"Finish within 1m 20s", "Finish within 1m 14s",
                                               "Finish within 1m 10s"};
  const std::vector<std::string> coins = {"x20", "x30", "x50"};
  const std::vector<bool> cleared = {false, true, false};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(missions.conditionTextArray[i]->text(), conditions[i]) << i;
    EXPECT_EQ(missions.coinNumArray[i]->text(), coins[i]) << i;
    EXPECT_EQ(missions.checkmarkImageArray[i]->gameObject()->activeSelf(), cleared[i]) << i;
  }

  // The previous course has no time and nothing cleared.
  world.Tap(world.select()->leftArrowButton->gameObject());
  ASSERT_EQ(world.shownCourseId(), 2);
  EXPECT_EQ(panel.courseUserRecordText->text(), "No record yet");
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FALSE(missions.checkmarkImageArray[i]->gameObject()->activeSelf()) << i;
  EXPECT_EQ(missions.coinNumArray[0]->text(), "x20");

  // A course without missions (a player's own) hides the rows and says so.
  engine::GameObject* none = missions.gameObject()->transform().Find("None")->gameObject();
  EXPECT_FALSE(none->activeSelf());
  game::CourseData mine = *Course(1);
  mine.courseId = 9001;
  mine.playerMade = true;
  panel.Init(mine);
  EXPECT_TRUE(none->activeSelf());
  EXPECT_EQ(none->GetComponent<game::UIText>()->text(), "No missions on this course.");
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FALSE(missions.conditionTextArray[i]->gameObject()->activeInHierarchy()) << i;
}

// Course 3's missions are 80, 74 and 70 seconds: bronze, silver and gold. The card shows the medal the
// best time holds beside it, and each mission row the medal its time stands for, in full colour once
// that mission is cleared and faint until then.
TEST_F(CourseSceneTest, MedalsReadFromTheMissionTimesAndTheBestTime) {
  CourseWorld world;
  BootOn(world, 3);
  game::CourseInfoPanel& panel = *world.view()->courseInfoPanel;
  ASSERT_EQ(world.shownCourseId(), 3);
  const std::string key = game::GamePlayerPrefs::BestTrackKey("0003");
  struct Case {
    std::optional<float> best;
    std::optional<game::Medal> medal;  // beside the best time; none shown when empty
  };
  const Case cases[] = {{std::nullopt, std::nullopt}, {83.456f, std::nullopt},
                        {80.0f, game::Medal::Bronze}, {74.5f, game::Medal::Bronze},
                        {74.0f, game::Medal::Silver}, {69.9f, game::Medal::Gold}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best.value_or(-1.0f));
    if (c.best) game::GamePlayerPrefs::SetFloat(key, *c.best);
    panel.Init(*Course(3));
    ASSERT_EQ(panel.recordMedal->gameObject()->activeSelf(), c.medal.has_value());
    if (c.medal) EXPECT_EQ(panel.recordMedal->sprite, game::MedalArt::Get(*c.medal));
  }

  game::GamePlayerPrefs::ClearMission(31);
  panel.Init(*Course(3));
  const game::MissionPanel& missions = *panel.missionPanel;
  const game::Medal rows[] = {game::Medal::Bronze, game::Medal::Silver, game::Medal::Gold};
  for (size_t i = 0; i < 3; ++i) {
    const engine::Image* medal = missions.medalImageArray[i];
    EXPECT_TRUE(medal->gameObject()->activeSelf()) << i;
    EXPECT_EQ(medal->sprite, game::MedalArt::Get(rows[i])) << i;
    EXPECT_FLOAT_EQ(medal->color.w, i == 0 ? 1.0f : game::MissionPanel::FAINT) << i;
  }

  // A player's own course has neither missions nor medals, whatever its time.
  game::CourseData mine = *Course(1);
  mine.courseId = 9001;
  mine.playerMade = true;
  mine.sceneName = "mine-0003";
  game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey("mine-0003"), 10.0f);
  panel.Init(mine);
  EXPECT_FALSE(panel.recordMedal->gameObject()->activeSelf());
}

// The profile counts the medals the best times hold, over every course with missions, event courses
// too: course 1 (67/71/77 s) in 66 s is gold, course 2 (77/82/89) in 80 s silver, course 3 (70/74/80)
// in 75 s bronze, course 4 (74/79/85) in 200 s none, event course 10 (26/27/29) in 26.5 s silver.
TEST_F(CourseSceneTest, TheProfileCountsTheMedalsOfTheBestTimes) {
  CourseWorld world;
  const std::pair<const char*, float> bests[] = {
      {"0001", 66.0f}, {"0002", 80.0f}, {"0003", 75.0f}, {"0004", 200.0f}, {"0010", 26.5f}};
  for (const auto& [track, seconds] : bests)
    game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey(track), seconds);
  BootOn(world, 0);
  world.Tap(game::GameSceneManager::Instance()->globalMenuView()->userInfoButton->gameObject());
  world.Frame(30);
  game::UIView* profile = game::UIViewManager::Instance().GetView(game::UIViewName::userInfoView);
  ASSERT_NE(profile, nullptr);
  auto count = [&](const char* medal) {
    engine::Transform* t =
        profile->gameObject()->transform().Find(std::string("Panel/Medals/") + medal + "/Count");
    return t != nullptr ? t->gameObject()->GetComponent<game::UIText>()->text() : std::string("(none)");
  };
  EXPECT_TRUE(profile->gameObject()->transform().Find("Panel/Medals")->gameObject()->activeInHierarchy());
  EXPECT_EQ(count("Gold"), "×1");
  EXPECT_EQ(count("Silver"), "×2");
  EXPECT_EQ(count("Bronze"), "×1");
}

TEST_F(CourseSceneTest, RaceButtonRacesTheShownCourseAndTheRaceComesBackToIt) {
  CourseWorld world;
  BootOn(world, 5);
  world.Tap(world.select()->rightArrowButton->gameObject());
  ASSERT_EQ(world.shownCourseId(), 6);
  world.Frame(15);
  world.Tap(world.view()->courseInfoPanel->raceButton->gameObject());
  ASSERT_NE(game::Utility::courseData, nullptr);
  EXPECT_EQ(game::Utility::courseData->courseId, 6);

  std::shared_ptr<game::RaceScene> race;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        race = std::dynamic_pointer_cast<game::RaceScene>(game::GameSceneManager::Instance()->currentScene);
        return race != nullptr && race->isFinishSetup;
      },
      1200));
  EXPECT_EQ(race->raceData.trackSceneName, "Track0006");
  ASSERT_NE(race->raceData.courseData, nullptr);
  EXPECT_EQ(race->raceData.courseData->courseId, 6);
  EXPECT_EQ(race->raceData.ghostUserId, 0);
  EXPECT_FALSE(race->raceData.isChallenge);
  EXPECT_FALSE(race->raceData.isVS);

  race->Exit();
  race.reset();
  world.Frame();
  ASSERT_TRUE(world.WaitForCourseScene(1200));
  EXPECT_EQ(world.shownCourseId(), 6);
  EXPECT_EQ(world.indicator()->currentIndex, 7);
}

// Stands in for the garage in a build of the course list alone.
class StandInHome : public game::BaseScene {
 public:
  StandInHome() : BaseScene(game::SceneType::Home) {}
};

TEST_F(CourseSceneTest, BackButtonGoesHomeOrStaysWhenThereIsNoHome) {
  CourseWorld world;
  BootOn(world, 0);
  game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
  ASSERT_TRUE(menu->backButton->gameObject()->activeInHierarchy());
  EXPECT_FALSE(menu->courseButton->gameObject()->activeSelf());
  EXPECT_FALSE(menu->dressButton->gameObject()->activeSelf());

  // No garage in this build: the course list stays.
  game::SceneFactory::Register(game::SceneType::Home, nullptr);
  world.Tap(menu->backButton->gameObject());
  world.Frame(60);
  EXPECT_NE(world.scene(), nullptr);

  game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<StandInHome>(); });
  world.Frame(60);
  world.Tap(menu->backButton->gameObject());
  ASSERT_TRUE(world.RunUntil(
      [] {
        auto* manager = game::GameSceneManager::Instance();
        return manager->ready() && manager->currentScene->sceneType == game::SceneType::Home;
      },
      600));
  // The course list's own views went with it.
  EXPECT_EQ(game::UIViewManager::Instance().GetView(game::UIViewName::courseView), nullptr);
  EXPECT_EQ(game::UIViewManager::Instance().GetView(game::UIViewName::selectView), nullptr);
}

// Without a mouse: the keys start on Race!, and Esc on the course list is its back button.
TEST_F(CourseSceneTest, EscapeGoesHomeAsTheBackButtonDoes) {
  CourseWorld world;
  BootOn(world, 0);
  game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<StandInHome>(); });
  world.Frame(60);
  // The first key shows where the keys are: on Race!, the list's main action.
  world.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Return));
  world.Frame(2);
  EXPECT_EQ(engine::FocusNavigator::Find()->focused(), world.view()->courseInfoPanel->raceButton);
  world.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape));
  world.runtime().input().Enqueue(
      engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape));
  ASSERT_TRUE(world.RunUntil(
      [] {
        auto* manager = game::GameSceneManager::Instance();
        return manager->ready() && manager->currentScene->sceneType == game::SceneType::Home;
      },
      600));
}

// A course ranking of the smallest kind: it remembers what it was opened for.
class TestRankingView : public game::UIView, public game::ICourseRankingScreen {
 public:
  static inline int openedFor = 0;
  static inline int afterRace = 0;
  void Init(const game::CourseData& data, std::function<void()>) override { openedFor = data.courseId; }
  void InitForAfterRace(const game::CourseData& data, std::function<void()>) override {
    afterRace = data.courseId;
  }
};

constexpr const char* kTestRankingLayout =
    R"({"name": "rankingView", "rect": {"stretch": true},
        "components": [{"type": "Canvas", "sortingOrder": 9000}, {"type": "TestRankingView"}]})";

TEST_F(CourseSceneTest, RankingButtonOpensTheCourseRanking) {
  game::UIViewManager::RegisterViewClass<TestRankingView>("TestRankingView");
  TestRankingView::openedFor = 0;
  CourseWorld world(CourseWorld::Options{.files = {{"UI/Views/rankingView.json", kTestRankingLayout}}});
  BootOn(world, 7);
  world.Tap(world.view()->courseInfoPanel->rankingButton->gameObject());
  EXPECT_EQ(TestRankingView::openedFor, 7);
  EXPECT_EQ(TestRankingView::afterRace, 0);
  ASSERT_NE(game::Utility::courseData, nullptr);
  EXPECT_EQ(game::Utility::courseData->courseId, 7);
  EXPECT_NE(
      dynamic_cast<TestRankingView*>(game::UIViewManager::Instance().GetView(game::UIViewName::rankingView)),
      nullptr);
}

TEST_F(CourseSceneTest, RankingButtonWithoutARankingLeavesTheCardUsable) {
  CourseWorld world(CourseWorld::Options{.files = {{"UI/Views/rankingView.json", ""}}});
  BootOn(world, 8);
  world.Tap(world.view()->courseInfoPanel->rankingButton->gameObject());
  EXPECT_EQ(game::UIViewManager::Instance().GetView(game::UIViewName::rankingView), nullptr);
  world.Frame(70);
  world.Tap(world.select()->rightArrowButton->gameObject());
  EXPECT_EQ(world.shownCourseId(), 9);
}

TEST_F(CourseSceneTest, PlaysTheLawnTuneAndTicksCourseTips) {
  CourseWorld world;
  BootOn(world, 0);
  game::SoundManager* sound = game::SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  game::BgmPlayer& music = sound->BGM();
  ASSERT_TRUE(music.audioSource);
  EXPECT_EQ(music.audioSource->clip(), music.audioClips[static_cast<size_t>(game::BGM::BGM_01)]);
  game::TickerView* ticker = game::GameSceneManager::Instance()->tickerView();
  ASSERT_TRUE(ticker->isShown());
  std::vector<std::string> tips = ticker->ticker->messageList;
  std::sort(tips.begin(), tips.end());
  std::vector<std::string> expected;
  for (const char* key : {"course_ticker_0001", "course_ticker_0002", "course_ticker_0003",
                          "course_ticker_0004", "common_ticker_0002", "common_ticker_0003"})
    expected.push_back(game::Localize(key));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tips, expected);
  EXPECT_NE(expected.front().rfind("course_", 0), 0u) << "texts are localised, not keys";
}

TEST_F(CourseSceneTest, IndexWrapsRoundTheList) {
  CourseWorld world;
  BootOn(world, 0);
  const game::CourseView& view = *world.view();
  for (auto [index, wrapped] :
       std::vector<std::pair<int, int>>{{-1, 14}, {-9, 14}, {0, 0}, {14, 14}, {15, 0}, {31, 1}})
    EXPECT_EQ(view.GetIndex(index), wrapped) << index;
}

// A course table with a single ordinary course (and a one-way course, which the carousel leaves out).
std::string OneCourseTable() {
  nlohmann::json table = nlohmann::json::parse(*engine::Resources::LoadText("Data/CourseDataTable"));
  nlohmann::json& rows = table.begin().value();
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& row : rows)
    if (row["courseId"] == 9 || row["courseId"] == 10) kept.push_back(row);
  rows = kept;
  return table.dump();
}

TEST_F(CourseSceneTest, OneCourseHidesTheArrowsAndStillRaces) {
  CourseWorld world(CourseWorld::Options{.files = {{"Data/CourseDataTable.json", OneCourseTable()}}});
  BootOn(world, 0);
  ASSERT_EQ(world.view()->courseDataList.size(), 1u);
  EXPECT_EQ(world.shownCourseId(), 9);
  EXPECT_FALSE(world.select()->isShown());
  EXPECT_EQ(world.indicator()->markList.size(), 1u);
  EXPECT_EQ(world.indicator()->currentIndex, 0);
  world.Flick({0.7f, 0.5f}, {0.2f, 0.5f});
  EXPECT_EQ(world.shownCourseId(), 9);
  world.Tap(world.view()->courseInfoPanel->raceButton->gameObject());
  EXPECT_TRUE(world.RunUntil(
      [] {
        auto race =
            std::dynamic_pointer_cast<game::RaceScene>(game::GameSceneManager::Instance()->currentScene);
        return race != nullptr && race->raceData.trackSceneName == "Track0009";
      },
      600));
}

}  // namespace

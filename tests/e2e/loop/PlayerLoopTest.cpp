// A new player's whole first session, played only by pressing what the screens draw: language,
// prologue, name, the garage, a course, a race driven by the autopilot, the result with its coins, the
// ranking with the player's own row, a ranked player's ghost challenged and raced, the next course
// from the result, and back to the garage. Then what was stored on this machine and on the server.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "backend/SqliteStorage.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/app/GameRuntime.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterMissionCollection.h"
#include "game/data/MyCourses.h"
#include "game/data/TutorialProgress.h"
#include "game/events/DeepLinkEvent.h"
#include "game/ghost/ReplayManager.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceScene.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseScene.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/SelectView.h"
#include "game/screens/event/EventView.h"
#include "game/screens/home/HomeScene.h"
#include "game/screens/ranking/RankingView.h"
#include "game/screens/result/ResultView.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "game/screens/tips/TipsView.h"
#include "game/screens/title/RegisterView.h"
#include "game/server/Communication.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/Autopilot.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "platform/links/InstanceChannel.h"
#include "platform/links/LinkIntake.h"
#include "platform/net/ServerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sim/replay/ReplayJson.h"
#include "tests/support/TestPaths.h"

namespace {

using game::UIViewManager;
using game::UIViewName;

constexpr float kFrame = 1.0f / 60.0f;

class PlayerLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    profile_ = mowrace::test::MakeTempDir("loop-profile");
    // The player's data folder, where the track editor keeps the player's own courses.
    setenv("MOWRACE_PROFILE_DIR", profile_.c_str(), 1);
    serverDir_ = mowrace::test::MakeTempDir("loop-server");
    platform::PlayerPrefs::Open(profile_);
    engine::Resources::SetRoot(mowrace::test::AssetDir());

    backend::ServerConfig config;
    config.database = (serverDir_ / "server.sqlite").string();
    // The shipped courses, so the server drives every uploaded run again, as the game's own server does.
    config.assetsDir = mowrace::test::AssetDir().string();
    storage_ = std::make_shared<backend::SqliteStorage>(config.database);
    server_ = std::make_unique<backend::EmbeddedServer>(config, storage_);
    server_->Start();
    apiKey_ = config.apiKey;

    engine_ = std::make_unique<engine::Engine>();
    runtime_ = std::make_unique<game::GameRuntime>(*engine_, game::GameRuntime::Config{});
    engine_->AddHook(engine::Engine::HookPhase::BeforeFrame, [this] {
      if (pilot_) pilot_->Drive();
    });
  }

  void TearDown() override {
    pilot_.reset();
    if (game::Communication* channel = game::Communication::Instance())
      engine::Destroy(channel->gameObject());
    Frames(2);
    runtime_.reset();
    engine_.reset();
    server_.reset();
    storage_.reset();
    platform::PlayerPrefs::Close();
    unsetenv("MOWRACE_PROFILE_DIR");
    std::error_code ec;
    std::filesystem::remove_all(profile_, ec);
    std::filesystem::remove_all(serverDir_, ec);
  }

  void Boot() {
    runtime_->Boot([this] {
      platform::ServerSettings settings;
      settings.serverUrl = server_->BaseUrl();
      settings.apiKey = apiKey_;
      game::Communication::Instance()->Configure(settings);
      game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Title),
                                                      true);
    });
  }

  void Frame() {
    runtime_->Frame(kFrame);
    // The server answers on its own threads; give them a moment while a request is out.
    if (game::Communication* channel = game::Communication::Instance(); channel && channel->InFlight() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  template <typename T>
  T* View(const char* name) const {
    return dynamic_cast<T*>(UIViewManager::Instance().GetView(name));
  }
  template <typename T>
  T* WaitView(const char* name, int maxFrames = 60 * 60) {
    T* view = nullptr;
    RunUntil([&] { return (view = View<T>(name)) != nullptr && view->gameObject()->activeInHierarchy(); },
             maxFrames);
    return view;
  }
  // The scene of that kind once it is current and its change is over; a scene other than `previous`.
  template <typename T>
  std::shared_ptr<T> WaitScene(const std::shared_ptr<game::BaseScene>& previous = nullptr,
                               int maxFrames = 60 * 60) {
    std::shared_ptr<T> scene;
    RunUntil(
        [&] {
          game::GameSceneManager* m = game::GameSceneManager::Instance();
          scene = m ? std::dynamic_pointer_cast<T>(m->currentScene) : nullptr;
          return scene != nullptr && scene != previous && m->ready();
        },
        maxFrames);
    return scene != previous ? scene : nullptr;
  }
  std::shared_ptr<game::BaseScene> Current() const {
    return game::GameSceneManager::Instance()->currentScene;
  }

  // A press where the control is drawn, through the input layer as the mouse gives it.
  void Tap(engine::GameObject* object) {
    auto* root = engine::FindObjectOfType<engine::UIRoot>();
    root->LayoutNow();
    const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
    // The input layer counts y from the bottom of the window, the UI from the top.
    const glm::vec2 p(r.x + r.w / 2, static_cast<float>(root->screenSize().y) - (r.y + r.h / 2));
    runtime_->input().Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p));
    runtime_->input().Enqueue(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p));
    Frame();
  }
  // Waits until the button is shown and takes presses, lets it settle, and presses it.
  bool Press(game::CustomButton* button) {
    if (!RunUntil([&] { return button->gameObject()->activeInHierarchy() && button->IsInteractable(); }))
      return false;
    Frames(40);
    Tap(button->gameObject());
    Frames(2);
    return true;
  }
  void Key(engine::KeyCode key) {
    runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
    Frame();
    runtime_->input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
    Frames(3);
  }
  // Moves the key highlight (arrows) until it sits on `button`; false if it never gets there.
  bool FocusWithArrows(game::CustomButton* button) {
    engine::FocusNavigator* keys = engine::FocusNavigator::Find();
    if (keys->focused() == nullptr) Key(engine::KeyCode::Return);
    for (engine::KeyCode direction : {engine::KeyCode::RightArrow, engine::KeyCode::DownArrow,
                                      engine::KeyCode::LeftArrow, engine::KeyCode::UpArrow}) {
      for (int i = 0; i < 8 && keys->focused() != button; ++i) Key(direction);
      if (keys->focused() == button) return true;
    }
    return keys->focused() == button;
  }
  void Type(const std::string& utf8) {
    runtime_->input().Enqueue(engine::InputEvent::Text(engine::InputEvent::Type::TextInput, utf8));
    Frame();
  }
  // Answers the shared popup with its yes (or only) button, or its no button.
  bool AnswerPopup(bool yes, const char* name = UIViewName::popupView) {
    auto* popup = WaitView<game::PopupView>(name);
    if (popup == nullptr) return false;
    return Press(yes || !popup->noButton->gameObject()->activeSelf() ? popup->yesButton : popup->noButton);
  }
  bool PageThroughTips() {
    auto* tips = WaitView<game::TipsView>(UIViewName::tipsView);
    if (tips == nullptr) return false;
    engine::Ref<game::TipsView> ref(tips);
    for (int i = 0; i < 12 && ref; ++i) {
      Press(tips->nextButton);
      Frames(5);
    }
    return !ref;
  }

  // Lets the autopilot drive the race now current, from its start to its goal.
  bool DriveRace(const std::string& expectedTrack, const std::shared_ptr<game::BaseScene>& previous) {
    auto race = WaitScene<game::RaceScene>(previous);
    if (race == nullptr) return false;
    EXPECT_EQ(race->raceData.trackSceneName, expectedTrack);
    if (!RunUntil([&] { return race->main && race->main->raceState == game::Main::RaceState::Driving; }))
      return false;
    game::Main* m = race->main.get();
    pilot_ = std::make_unique<game::Autopilot>(*race->lawnMower.get(), *m->stage);
    pilot_->PlanLaps(*m->point, m->point->maxLap);
    const bool finished = RunUntil(
        [&] { return race->main && race->main->raceState == game::Main::RaceState::Goal; }, 60 * 240);
    pilot_.reset();
    return finished;
  }
  // The result after a race: no bonus video, the missions acknowledged, then `leave` pressed.
  bool ThroughResult(bool next) {
    auto* result = WaitView<game::ResultView>(UIViewName::resultView, 60 * 30);
    if (result == nullptr) return false;
    engine::Ref<game::ResultView> ref(result);
    if (!AnswerPopup(false)) return false;  // the double-coins offer, declined
    // Mission popups (if the race cleared any) come one after another until the buttons wake up.
    RunUntil([&] {
      if (!ref) return true;
      if (auto* popup = View<game::PopupView>(UIViewName::popupView)) Press(popup->yesButton);
      return ref->isActive();
    });
    if (!ref || !ref->isActive()) return false;
    return Press(next ? ref->nextButton : ref->closeButton);
  }

  // A returning player: registered as Hanako and past the first start, uploading or not.
  static void ReturningPlayer(int userId, bool upload) {
    game::GamePlayerPrefs::SetUserId(userId);
    game::GamePlayerPrefs::SetUserName("Hanako");
    game::GamePlayerPrefs::SetUploadOption(upload ? 1 : 0);
    game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                                  static_cast<int>(game::TutorialProgress::FirstIntro));
  }

  // Someone already on the course-1 ranking, with a run to race against: slower than the autopilot, so
  // the player ranks first and the rival second. Their user id, or 0 when the run was not stored.
  int64_t SeedRival() {
    storage_->ImportRuns("0001", {{"Rival", 95000, 200, R"({"speed":1,"steering":1,"accel":1})"}});
    const int64_t rivalId = storage_->Ranking("0001", 0, 0).entries.front().userId;
    std::vector<game::ReplayData> run;
    for (int i = 0; i < 60; ++i) {
      game::ReplayData s;
      s.frame = 10 * (i + 1);
      s.time = static_cast<float>(s.frame) / 60.0f;
      s.pos = {1.5f + 0.2f * static_cast<float>(i), 0.0f, 3.0f};
      s.angleY = 90.0f;
      run.push_back(s);
    }
    return storage_->AttachReplay(rivalId, "0001", game::ReplayJson::Write(run), 95000, 95000) ? rivalId : 0;
  }

  std::filesystem::path profile_, serverDir_;
  std::shared_ptr<backend::SqliteStorage> storage_;
  std::unique_ptr<backend::EmbeddedServer> server_;
  std::string apiKey_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
  std::unique_ptr<game::Autopilot> pilot_;
};

TEST_F(PlayerLoop, ANewPlayerPlaysTheWholeLoopByPointerAlone) {
  const int64_t rivalId = SeedRival();
  ASSERT_NE(rivalId, 0);

  Boot();
  // Language, then the prologue, then the name.
  auto* language = WaitView<game::LanguageSettingsView>(UIViewName::languageSettingsView);
  ASSERT_NE(language, nullptr);
  ASSERT_TRUE(Press(language->okButton));
  ASSERT_TRUE(AnswerPopup(true)) << "the language confirmation";
  ASSERT_TRUE(AnswerPopup(true)) << "the prologue";
  auto* name = WaitView<game::RegisterView>(UIViewName::registerView);
  ASSERT_NE(name, nullptr);
  Tap(name->userNameInput->gameObject());
  Type("Hanako");
  ASSERT_TRUE(Press(name->okButton));

  // The garage: the first tips, the upload question, then the time attack button.
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);
  ASSERT_TRUE(PageThroughTips());
  // The upload question has a popup of its own name.
  ASSERT_TRUE(AnswerPopup(true, "PopupView")) << "race data may be uploaded";
  const int userId = game::GamePlayerPrefs::GetUserId();
  ASSERT_NE(userId, 0) << "registered with the server";
  game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
  ASSERT_TRUE(Press(menu->courseButton));

  // The course list opens on the first course; race it.
  ASSERT_NE(WaitScene<game::CourseScene>(), nullptr);
  auto* courses = WaitView<game::CourseView>(UIViewName::courseView);
  ASSERT_NE(courses, nullptr);
  // The balance before the first race: a new player's starting coins.
  const int coinsBefore = game::GamePlayerPrefs::GetCoin();
  auto before = Current();
  ASSERT_TRUE(Press(courses->courseInfoPanel->raceButton));
  ASSERT_TRUE(DriveRace("Track0001", before));
  ASSERT_TRUE(ThroughResult(false));

  // The ranking after the race: the after-race tips over it, then the player's own row and the rival's.
  auto* ranking = WaitView<game::RankingView>(UIViewName::rankingView);
  ASSERT_NE(ranking, nullptr);
  ASSERT_TRUE(PageThroughTips());
  ASSERT_TRUE(RunUntil([&] { return ranking->rankingDataList.size() == 2; }));
  EXPECT_TRUE(ranking->rankingDataList[0].isMyRecord);
  EXPECT_EQ(ranking->rankingDataList[1].rankingData.name, "Rival");
  // Challenge the rival's row.
  game::RankingItem* rivalRow = nullptr;
  for (game::RankingItem* item : ranking->rankingList->itemList)
    if (item->rankingData.rankingData.name == "Rival" && item->gameObject()->activeInHierarchy())
      rivalRow = item;
  ASSERT_NE(rivalRow, nullptr);
  before = Current();
  ASSERT_TRUE(Press(rivalRow->raceButton));
  ASSERT_TRUE(AnswerPopup(true)) << "race Rival's ghost";
  auto challenge = WaitScene<game::RaceScene>(before);
  ASSERT_NE(challenge, nullptr);
  EXPECT_EQ(challenge->raceData.ghostUserId, rivalId);
  EXPECT_TRUE(challenge->raceData.isChallenge);
  ASSERT_TRUE(RunUntil([] { return game::ReplayManager::Instance().existRecord; }))
      << "the rival's run came down";
  ASSERT_TRUE(DriveRace("Track0001", before));

  // From the result straight on to the next course, and its race.
  before = Current();
  ASSERT_TRUE(ThroughResult(true));
  ASSERT_TRUE(DriveRace("Track0002", before));
  ASSERT_TRUE(ThroughResult(false));
  ranking = WaitView<game::RankingView>(UIViewName::rankingView);
  ASSERT_NE(ranking, nullptr);
  ASSERT_TRUE(Press(ranking->closeButton));

  // Back in the course list, and home from its back button.
  ASSERT_NE(WaitScene<game::CourseScene>(), nullptr);
  ASSERT_TRUE(Press(menu->backButton));
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);

  // Stored here: best times of both courses, three race rewards of 10 or more, no reward owed.
  EXPECT_GT(game::GamePlayerPrefs::GetFloat(game::GamePlayerPrefs::BestTrackKey("0001"), 0.0f), 10.0f);
  EXPECT_GT(game::GamePlayerPrefs::GetFloat(game::GamePlayerPrefs::BestTrackKey("0002"), 0.0f), 10.0f);
  // Each mission of the two courses is cleared exactly when the best time beat its time, and its coins
  // came with it.
  int missionCoins = 0;
  for (int course : {1, 2}) {
    const float best = game::GamePlayerPrefs::GetFloat(
        game::GamePlayerPrefs::BestTrackKey(course == 1 ? "0001" : "0002"), 0.0f);
    for (const game::MasterMission* mission :
         game::DataManager::Instance().MasterMissionCollection()->GetByGroupId(course)) {
      EXPECT_EQ(game::GamePlayerPrefs::IsClearMission(mission->id), best <= static_cast<float>(mission->time))
          << "mission " << mission->id << " (" << mission->time << " s) with a best time of " << best;
      if (game::GamePlayerPrefs::IsClearMission(mission->id)) missionCoins += mission->reward;
    }
  }
  // Three race rewards (the first course twice: its race and the challenge, then the second), each 10
  // times the course's difficulty bonus, and nothing else: the double-coins offers were declined.
  auto reward = [](const char* track) {
    const game::CourseData* course = game::DataManager::Instance().courseDataTable.GetByTrackName(track);
    return course != nullptr ? game::Utility::GetRaceRewardCoin(course->grade) : -1000;
  };
  const int raceCoins = 2 * reward("Track0001") + reward("Track0002");
  EXPECT_GE(raceCoins, 3 * 10);
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), coinsBefore + raceCoins + missionCoins);
  EXPECT_EQ(menu->coinValue->text(), std::to_string(game::GamePlayerPrefs::GetCoin()));
  // On the server: the player's record on both courses, ahead of the rival on the first.
  const backend::RankingPage first = storage_->Ranking("0001", 0, userId);
  ASSERT_EQ(first.entries.size(), 2u);
  EXPECT_EQ(first.entries[0].userId, userId);
  EXPECT_EQ(first.entries[0].name, "Hanako");
  EXPECT_TRUE(first.entries[0].verified) << "the server drove the race again from its inputs";
  EXPECT_EQ(first.userRank, 1);
  EXPECT_EQ(storage_->Ranking("0002", 0, userId).userRank, 1);
}

// A course painted in the track editor, saved and checked by driving, is raced from the course list
// like any course: last in the carousel, under its own name, its best time kept apart, no coins, no
// ranking, nothing uploaded.
TEST_F(PlayerLoop, ACoursePaintedAndCheckedInTheEditorIsRacedFromTheCourseList) {
  game::track_editor::DrawPanel panel(10, 32, 24);
  panel.Start();
  auto fill = [&](int c0, int r0, int c1, int r1, game::track_editor::DrawCategory::Category kind) {
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r)
        panel.Paint(panel.CornerOf(c, r), kind, game::track_editor::DrawCategory::SwatchColour(kind));
  };
  using Kind = game::track_editor::DrawCategory::Category;
  fill(0, 0, 31, 23, Kind::Fence);
  fill(1, 1, 30, 22, Kind::Field);
  fill(9, 8, 22, 15, Kind::Fence);
  fill(15, 1, 16, 7, Kind::StartLine);
  std::filesystem::create_directories(game::MyCourses::Directory());
  const auto file = game::MyCourses::PathFor("backyard");
  game::track_editor::SaveCourse(file, game::track_editor::ToCourse(panel, {}, "backyard.course"));
  // Checked the way the editor checks it: by its own program, which keeps the verdict beside the file.
  const std::string check = mowrace::test::BuiltBinary("apps/mowrace-editor/mowrace-editor").string() +
                            " --validate " + file.string() + " > /dev/null";
  ASSERT_EQ(std::system(check.c_str()), 0);
  ASSERT_EQ(game::MyCourses::Raceable().size(), 1u);

  // A returning player goes from the title to the garage to the course list.
  ReturningPlayer(7, true);
  Boot();
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);
  game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
  ASSERT_TRUE(Press(menu->courseButton));
  ASSERT_NE(WaitScene<game::CourseScene>(), nullptr);
  auto* courses = WaitView<game::CourseView>(UIViewName::courseView);
  auto* select = WaitView<game::SelectView>(UIViewName::selectView);
  ASSERT_NE(courses, nullptr);
  ASSERT_NE(select, nullptr);
  // One step back from the first course wraps round to the last: the player's own.
  ASSERT_TRUE(Press(select->leftArrowButton));
  Frames(30);
  game::CourseInfoPanel* card = courses->courseInfoPanel;
  ASSERT_NE(card->courseData, nullptr);
  EXPECT_TRUE(card->courseData->playerMade);
  EXPECT_EQ(card->courseNameText->text(), "My course: backyard");
  EXPECT_FALSE(card->rankingButton->gameObject()->activeSelf());
  EXPECT_NE(card->courseImage->sprite, nullptr) << "its top view is drawn from the file";

  auto before = Current();
  const int coins = game::GamePlayerPrefs::GetCoin();
  ASSERT_TRUE(Press(card->raceButton));
  ASSERT_TRUE(DriveRace("MyCourse_backyard", before));
  // Straight back to the course list, on the same course, with its best time on the card.
  ASSERT_NE(WaitScene<game::CourseScene>(), nullptr);
  courses = WaitView<game::CourseView>(UIViewName::courseView);
  ASSERT_NE(courses, nullptr);
  Frames(5);
  EXPECT_TRUE(courses->courseInfoPanel->courseData->playerMade);
  const float best =
      game::GamePlayerPrefs::GetFloat(game::GamePlayerPrefs::BestTrackKey("MyCourse_backyard"), 0.0f);
  EXPECT_GT(best, 5.0f);
  EXPECT_EQ(courses->courseInfoPanel->courseUserRecordText->text(), game::Utility::GetTimeString(best));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), coins) << "a course of one's own pays no coins";
  EXPECT_EQ(storage_->Ranking("backyard", 0, 0).total, 0);
  EXPECT_EQ(storage_->Ranking("MyCourse_backyard", 0, 0).total, 0) << "nothing uploaded";
}

// The same way without a mouse: a returning player reaches the course list and starts a race with the
// arrow keys and Enter alone.
TEST_F(PlayerLoop, TheKeysAloneLeadFromTheGarageToARace) {
  ReturningPlayer(7, false);
  Boot();
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);
  Frames(60);
  game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
  ASSERT_TRUE(FocusWithArrows(menu->courseButton)) << "the time attack button is reached by the arrows";
  Frames(60);
  Key(engine::KeyCode::Return);
  ASSERT_NE(WaitScene<game::CourseScene>(), nullptr);
  auto* courses = WaitView<game::CourseView>(UIViewName::courseView);
  ASSERT_NE(courses, nullptr);
  Frames(60);
  ASSERT_TRUE(FocusWithArrows(courses->courseInfoPanel->raceButton)) << "the course card's race button too";
  auto before = Current();
  Frames(60);
  Key(engine::KeyCode::Return);
  EXPECT_NE(WaitScene<game::RaceScene>(before), nullptr);
}

// A shared record's link opened while the game runs: another copy of the game hands it over through the
// single-instance channel, the running game asks whether to race that player's ghost, and yes races it.
TEST_F(PlayerLoop, AChallengeLinkHandedOverByAnotherCopyRacesThatPlayersGhost) {
  const int64_t rivalId = SeedRival();
  ASSERT_NE(rivalId, 0);
  ReturningPlayer(7, false);

  // This copy is the first: it listens, and what arrives becomes the game's link event.
  const auto runtimeDir = mowrace::test::MakeTempDir("loop-links");
  std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::string error;
  auto first = std::make_unique<platform::InstanceChannel>(runtimeDir, "loop");
  ASSERT_EQ(first->TryClaim(error), platform::InstanceChannel::Claim::First) << error;
  // Polled every frame for as long as the game runs, as the program does.
  auto intake = std::make_shared<platform::LinkIntake>(std::move(first));
  intake->onLink = game::QueueLink;
  engine_->AddHook(engine::Engine::HookPhase::BeforeFrame, [intake] { intake->Poll(); });
  Boot();
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);
  Frames(30);

  // Another copy, started with the link, finds this one running and hands the link over.
  platform::InstanceChannel second(runtimeDir, "loop");
  ASSERT_EQ(second.TryClaim(error), platform::InstanceChannel::Claim::AnotherIsRunning) << error;
  platform::InstanceChannel::Message link;
  link.kind = platform::InstanceChannel::Message::Kind::Link;
  link.query = "user_id=" + std::to_string(rivalId) + "&track_id=1";
  ASSERT_TRUE(second.Send(link, std::chrono::seconds(5), error)) << error;

  auto* popup = WaitView<game::PopupView>(UIViewName::popupView);
  ASSERT_NE(popup, nullptr) << "the running game asks";
  EXPECT_NE(popup->text->text().find("Rival"), std::string::npos) << popup->text->text();
  auto before = Current();
  ASSERT_TRUE(Press(popup->yesButton));
  auto race = WaitScene<game::RaceScene>(before);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->raceData.ghostUserId, rivalId);
  EXPECT_TRUE(race->raceData.isChallenge);
  EXPECT_EQ(race->raceData.trackSceneName, "Track0001");
  EXPECT_TRUE(RunUntil([] { return game::ReplayManager::Instance().existRecord; }))
      << "the rival's run came down";
  std::filesystem::remove_all(runtimeDir);
}

// An event link leads to the event screen and its course; the one-way race run from there puts the
// player's time on the event's ranking on the server, and the screen after the race shows it.
TEST_F(PlayerLoop, AnEventLinkLeadsToItsCourseWhoseTimeJoinsTheEventRanking) {
  const int64_t id = storage_->CreateUser("Hanako");
  ReturningPlayer(static_cast<int>(id), true);
  game::GamePlayerPrefs::FinishReview();
  Boot();
  ASSERT_NE(WaitScene<game::HomeScene>(), nullptr);
  Frames(30);

  game::QueueLink("event_id=1");
  ASSERT_TRUE(AnswerPopup(true)) << "the event is announced";
  auto* event = WaitView<game::EventView>(UIViewName::eventView);
  ASSERT_NE(event, nullptr);
  const int course = event->courseData.courseId;
  const std::string track = fmt::format("{:04d}", course);
  auto before = Current();
  ASSERT_TRUE(Press(event->tryButton));
  ASSERT_TRUE(DriveRace("Track" + track, before));
  ASSERT_TRUE(ThroughResult(false));

  // The race ends on the event screen again, with the tips of a first race over it.
  PageThroughTips();
  event = WaitView<game::EventView>(UIViewName::eventView, 60 * 30);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(event->afterRace);
  engine::Ref<game::EventView> shown(event);
  ASSERT_TRUE(RunUntil(
      [&] { return shown && shown->requestsSent > 0 && shown->repliesReceived >= shown->requestsSent; }));
  const backend::RankingPage page = storage_->Ranking(track, 0, id);
  ASSERT_EQ(page.entries.size(), 1u) << "the one-way run's record reached the server";
  EXPECT_EQ(page.entries.front().userId, id);
  EXPECT_TRUE(page.entries.front().verified) << "the one-way run was driven again on the server";
  EXPECT_EQ(shown->rankingText->text(), "Your rank: 1  ·  1 racer");
}

}  // namespace

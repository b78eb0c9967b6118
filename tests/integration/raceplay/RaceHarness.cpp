#include "tests/integration/raceplay/RaceHarness.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/course/Stage.h"
#include "game/data/CourseDataTable.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceScene.h"
#include "game/screens/result/ResultView.h"
#include "game/services/Utility.h"
#include "game/tools/autopilot/Autopilot.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sim/course/CourseFile.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

// An empty pointer means that nobody drives; the frame hook tests it before each frame.
struct RaceHarness::Pilot {
  std::unique_ptr<game::Autopilot> autopilot;
};

RaceHarness::RaceHarness(bool windowed) : pilot_(std::make_unique<Pilot>()) {
  // The profile and asset root are in place before the engine and runtime are built, so both start
  // on the new player's data.
  profile_ = MakeTempDir("raceplay");
  platform::PlayerPrefs::Open(profile_);
  engine::Resources::SetRoot(AssetDir());
  engine_ = std::make_unique<engine::Engine>();
  game::GameRuntime::Config config;
  config.windowed = windowed;
  runtime_ = std::make_unique<game::GameRuntime>(*engine_, config);
  // Every frame the autopilot (when engaged) looks at the mower before the frame runs.
  engine_->AddHook(engine::Engine::HookPhase::BeforeFrame, [this] {
    // Looked up through pilot_ each time, so engaging or dropping the autopilot needs no change to
    // the hook.
    if (pilot_->autopilot) pilot_->autopilot->Drive();
  });
}

RaceHarness::~RaceHarness() {
  // The order matters: the autopilot was built on objects of the race, and the runtime was built
  // on the engine, so each goes before what it rests on.
  pilot_->autopilot.reset();
  runtime_.reset();
  engine_.reset();
  platform::PlayerPrefs::Close();
  std::error_code ec;
  // The error_code overload keeps a failed delete from throwing out of the destructor.
  std::filesystem::remove_all(profile_, ec);
}

game::RaceData RaceHarness::GhostCourseRace(const std::string& track, const std::string& sceneName) {
  std::string text = *engine::Resources::LoadText("Courses/" + track);
  // Most courses are ghost courses already; any other time attack is raced as one.
  const std::string plain = "type TimeAttack\n";
  if (const size_t at = text.find(plain); at != std::string::npos)
    text.replace(at, plain.size(), "type TimeAttackGhost\n");
  engine::SceneManager::AddSceneSource([text, sceneName](std::string_view name, engine::Scene& scene) {
    if (name != sceneName) return false;
    game::CourseSceneBuilder::Build(game::CourseFile::Parse(text, sceneName), scene);
    return true;
  });
  // The race keeps a pointer to its course record; one per test process is all the tests need.
  static game::CourseData course;
  game::CourseDataTable table =
      game::CourseDataTable::LoadFromJson(*engine::Resources::LoadText("Data/CourseDataTable"));
  table.Init();
  course = *table.GetByTrackName(track);
  course.sceneName = sceneName;
  game::RaceData data;
  data.trackSceneName = sceneName;
  data.courseData = &course;
  return data;
}

void RaceHarness::RegisterCourse(const std::string& name, const std::string& text) {
  engine::SceneManager::AddSceneSource([name, text](std::string_view n, engine::Scene& scene) {
    if (n != name) return false;
    game::CourseSceneBuilder::Build(game::CourseFile::Parse(text, name), scene);
    return true;
  });
}

void RaceHarness::Start(const std::string& track) {
  game::RaceData data;
  data.trackSceneName = track;
  Start(std::move(data));
}

void RaceHarness::Start(game::RaceData data) {
  runtime_->Boot([data] {
    auto scene = std::make_shared<game::RaceScene>();
    scene->Setup(data);
    // Read back from the scene after Setup, since a race started by track name sets no record in
    // `data`.
    game::Utility::courseData = scene->raceData.courseData;
    game::GameSceneManager::Instance()->ChangeScene(scene, true);
  });
  Frame();
}

// The condition is tested before each frame and once more after the last: with maxFrames 3 it runs
// at most three frames and four tests, and none if it already holds.
bool RaceHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

namespace {

void Press(game::CustomButton* button) {
  if (button != nullptr && button->gameObject()->activeInHierarchy() && button->onClickAction)
    button->onClickAction->OnAction(button->IsInteractable());
}

}  // namespace

bool RaceHarness::RunThroughResult(const std::function<bool()>& done, int maxFrames) {
  return RunUntil(
      [&] {
        game::UIViewManager& views = game::UIViewManager::Instance();
        if (auto* popup = dynamic_cast<game::PopupView*>(views.GetView(game::UIViewName::popupView))) {
          Press(popup->noButton->gameObject()->activeSelf() ? popup->noButton : popup->yesButton);
        } else if (auto* result =
                       dynamic_cast<game::ResultView*>(views.GetView(game::UIViewName::resultView))) {
          if (result->isActive()) Press(result->closeButton);
        }
        return done();
      },
      maxFrames);
}

std::shared_ptr<game::RaceScene> RaceHarness::scene() const {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  auto current = manager ? std::dynamic_pointer_cast<game::RaceScene>(manager->currentScene) : nullptr;
  return current;
}

game::Main* RaceHarness::controller() const {
  game::Main* m = main();
  // Null while no race is loaded, so tests can poll it during setup.
  return m ? m->gameObject()->GetComponent<game::Main>() : nullptr;
}

game::Main* RaceHarness::main() const {
  return engine::FindObjectOfType<game::Main>();
}
game::LawnMower* RaceHarness::mower() const {
  return engine::FindObjectOfType<game::LawnMower>();
}
game::ReplayMower* RaceHarness::ghost() const {
  return engine::FindObjectOfType<game::ReplayMower>(true);
}

void RaceHarness::DisengageAutopilot() {
  pilot_->autopilot.reset();
}

// Call it only once the course is loaded, as main and mower must exist. A second call replaces the
// old plan.
void RaceHarness::EngageAutopilot() {
  game::Main* m = main();
  game::LawnMower* mw = mower();
  pilot_->autopilot = std::make_unique<game::Autopilot>(*mw, *m->stage);
  if (m->gameType == game::Main::GameType::CutAll) {
    pilot_->autopilot->PlanCutAll();
  } else {
    pilot_->autopilot->PlanLaps(*m->point, m->point->maxLap);
  }
}

}  // namespace mowrace::test

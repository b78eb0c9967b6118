#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameUITestWorld.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/FadeView.h"
#include "game/core/LoadingView.h"

namespace {

using engine::Sequence;
using game::GameSceneManager;

// Writes every step with what the screen showed at that moment.
struct Journal {
  std::vector<std::string> steps;
  game::GameSceneManager* manager = nullptr;

  // An entry reads step, colon, cover: "title.afterExit:black+loading" means the fade was fully
  // opaque with the loading view up. A shown fade with alpha below 1 is noted as "fading", so a
  // step that runs mid-fade fails an exact comparison.
  void Note(const std::string& step) {
    game::FadeView* fade = manager->fadeView();
    std::string cover = !fade->isShown() ? "clear" : fade->fadeBg->color.w >= 1.0f ? "black" : "fading";
    bool loading = manager->loadingView()->isShown();
    steps.push_back(step + ":" + cover + (loading ? "+loading" : ""));
  }
};

class RecordingScene : public game::BaseScene {
 public:
  RecordingScene(std::string name, Journal& journal)
      : BaseScene(game::SceneType::Home), name_(std::move(name)), journal_(journal) {}

  std::function<void()> onEnter, onExit;
  float holdBeforeEnter = 0;

  Sequence OnBeforeEnter() override {
    journal_.Note(name_ + ".beforeEnter");
    if (holdBeforeEnter > 0) co_await engine::Wait(holdBeforeEnter);
  }
  Sequence OnEnter() override {
    journal_.Note(name_ + ".enter");
    enteredAt = engine::Time::time();
    if (onEnter) onEnter();
    co_return;
  }
  // The callback runs before the wait, so a request made from it arrives while the manager is
  // still in the middle of the change.
  Sequence OnExit() override {
    journal_.Note(name_ + ".exit");
    if (onExit) onExit();
    co_await engine::Wait(0.1f);
  }
  Sequence OnAfterExit() override {
    journal_.Note(name_ + ".afterExit");
    co_await engine::Wait(0.1f);
  }
  void Destroy() override { journal_.Note(name_ + ".destroy"); }

  // Engine time at which OnEnter ran; stays -1 until then.
  float enteredAt = -1;

 private:
  std::string name_;
  Journal& journal_;
};

class SceneChangeTest : public ::testing::Test {
 protected:
  // Must stay first: members are built in declaration order, and the two below read world.manager.
  mowrace::test::GameUITestWorld world;
  Journal journal{{}, world.manager};
  GameSceneManager& manager = *world.manager;

  std::shared_ptr<RecordingScene> Scene(const std::string& name) {
    return std::make_shared<RecordingScene>(name, journal);
  }
  void RunUntilIdle() {
    for (int i = 0; i < 600 && !(manager.ready() && world.engine.sequences().runningCount() == 0); ++i)
      world.Frame();
  }
};

TEST_F(SceneChangeTest, FirstChangeSkipsExitAndLoadingAndFadesInAtOnce) {
  auto title = Scene("title");
  // Passes true, as the later change that does show the loading view, yet no step here may carry
  // "+loading".
  manager.ChangeScene(title, true);
  world.Frame(2);
  EXPECT_EQ(manager.currentScene, title);
  EXPECT_EQ(journal.steps, (std::vector<std::string>{"title.beforeEnter:clear", "title.enter:clear"}));
  EXPECT_FALSE(manager.fadeView()->isShown());
  EXPECT_TRUE(manager.ready());
}

TEST_F(SceneChangeTest, ChangeRunsExitFadeCleanupEnterInOrderBehindABlackScreen) {
  manager.ChangeScene(Scene("title"), false);
  RunUntilIdle();
  journal.steps.clear();
  engine::Ref<game::UIView> popup(game::UIViewManager::Instance().AddView("popupView", true));
  auto home = Scene("home");
  manager.ChangeScene(home, true);
  RunUntilIdle();
  std::vector<std::string> expected{"title.exit:clear", "title.afterExit:black+loading",
                                    "title.destroy:black+loading", "home.beforeEnter:black+loading",
                                    "home.enter:clear"};
  EXPECT_EQ(journal.steps, expected);
  EXPECT_FALSE(popup) << "the old scene's views are gone before the new scene builds its own";
  EXPECT_EQ(manager.currentScene, home);
  EXPECT_FALSE(manager.loadingView()->isShown());
}

TEST_F(SceneChangeTest, InstantEntryStepsStillGetTheFullFadeIn) {
  manager.ChangeScene(Scene("title"), false);
  RunUntilIdle();
  auto home = Scene("home");
  float start = -1;
  home->holdBeforeEnter = 0;
  manager.ChangeScene(home, false);
  for (int i = 0; i < 200 && start < 0; ++i) {
    world.Frame();
    if (!journal.steps.empty() && journal.steps.back().starts_with("home.beforeEnter"))
      start = engine::Time::time();
  }
  RunUntilIdle();
  EXPECT_GE(home->enteredAt - start, GameSceneManager::FADE_INTERVAL - 1e-4f);
}

TEST_F(SceneChangeTest, RequestsDuringTheExitAreIgnoredButEntryMayStartTheNextChange) {
  auto title = Scene("title");
  manager.ChangeScene(title, false);
  RunUntilIdle();
  auto home = Scene("home");
  auto intruder = Scene("intruder");
  auto course = Scene("course");
  // Tries to cut in from inside the running change, while the direct calls below try right after
  // it was requested.
  title->onExit = [&] { manager.ChangeScene(intruder, false); };
  home->onEnter = [&] { manager.ChangeScene(course, false); };
  manager.ChangeScene(home, false);
  manager.ChangeScene(intruder, false);  // busy: dropped, not queued
  manager.ChangeScene(nullptr, false);
  RunUntilIdle();
  EXPECT_EQ(manager.currentScene, course);
  for (const std::string& step : journal.steps) EXPECT_EQ(step.find("intruder"), std::string::npos) << step;
  // Proves that the change started inside home's OnEnter ran through to its own enter step.
  EXPECT_NE(std::find(journal.steps.begin(), journal.steps.end(), "course.enter:clear"), journal.steps.end());
}

TEST_F(SceneChangeTest, PersistentViewsSurviveEveryChangeAndStillWork) {
  manager.ChangeScene(Scene("title"), false);
  RunUntilIdle();
  manager.ChangeScene(Scene("home"), false);
  RunUntilIdle();
  auto& views = game::UIViewManager::Instance();
  // The view manager's lookup does not know these views, though the scene manager still holds them
  // alive.
  EXPECT_EQ(views.GetView("fadeView"), nullptr);
  EXPECT_EQ(views.GetView("tickerView"), nullptr);
  game::FadeView* fade = manager.fadeView();
  ASSERT_TRUE(engine::IsAlive(fade));
  manager.StartSequence(fade->FadeOut(0.2f));
  // Runs past the 0.2 second fade, so alpha has reached its end value.
  world.FrameSeconds(0.3f);
  EXPECT_TRUE(fade->isShown());
  EXPECT_FLOAT_EQ(fade->fadeBg->color.w, 1.0f);
  // No frame runs between these calls: showing and forced hiding must both take effect at once.
  manager.PlayLoading();
  EXPECT_TRUE(manager.loadingView()->isShown());
  manager.StopLoadingForce(true);
  EXPECT_FALSE(manager.loadingView()->isShown());
}

}  // namespace

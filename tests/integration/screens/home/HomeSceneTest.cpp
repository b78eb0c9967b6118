#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/BackgroundView.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/Swipe.h"
#include "game/core/Ticker.h"
#include "game/core/TickerView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/looks/MowerModel.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/screens/home/HomeScene.h"
#include "game/screens/home/ModelView.h"
#include "tests/integration/screens/home/HomeHarness.h"

namespace {

using mowrace::test::HomeHarness;

game::PopupView* UploadQuestion() {
  return dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("PopupView"));
}

// Notes its name when it runs and finishes at once.
class NotingEvent : public game::BaseGameEvent {
 public:
  NotingEvent(game::GameEventSceneType type, std::string name, std::vector<std::string>& log)
      : BaseGameEvent(type), name_(std::move(name)), log_(log) {}
  void Execute() override {
    log_.push_back(name_ + (game::GamePlayerPrefs::IsExistUploadOption() ? " (answered)" : ""));
    Finish();
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

float Yaw(const game::ModelView& view) {
  return view.rotationTarget->transform().eulerAngles().y;
}

// Difference of two yaws in (−180, 180].
float Turned(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d == -180.0f ? 180.0f : d;
}

TEST(HomeSceneTest, EntryBuildsTheGarageAroundTheStoredMower) {
  HomeHarness h;
  h.Boot([] { game::GamePlayerPrefs::SetCurrentAttachment(3); });
  auto scene = h.scene();
  ASSERT_NE(scene, nullptr);

  // The mower with its body and the stored attachment, turned on the turntable by the model view.
  ASSERT_TRUE(scene->mower);
  auto* mower = scene->mower->GetComponent<game::LawnMower>();
  ASSERT_NE(mower, nullptr);
  game::MowerRig* rig = scene->mower->GetComponent<game::MowerRig>();
  ASSERT_NE(rig, nullptr);
  ASSERT_TRUE(rig->mowerModel);
  EXPECT_TRUE(rig->mowerModel->attachment);
  EXPECT_TRUE(mower->isStop);

  auto& views = game::UIViewManager::Instance();
  engine::Camera* camera = engine::Camera::main();
  auto* bg = dynamic_cast<game::BackgroundView*>(views.GetView(game::UIViewName::backgroundView));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->camera, camera);
  EXPECT_EQ(bg->canvas()->worldCamera.get(), camera);
  ASSERT_TRUE(bg->bg->sprite);
  EXPECT_EQ(bg->bg->sprite->texture->width(), 960);

  auto* model = dynamic_cast<game::ModelView*>(views.GetView(game::UIViewName::modelView));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->mower.get(), mower);
  EXPECT_EQ(model->rotationTarget.get(), mower->bodyTransform.get());
  EXPECT_EQ(scene->mower->transform().parent(), &model->modelRoot->transform());
  EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f, 2.0f, -4.0f));
  EXPECT_NEAR(camera->transform().eulerAngles().x, 18.0f, 1e-3f);
  EXPECT_EQ(camera->fieldOfView, 45.0f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
  EXPECT_EQ(camera->clearFlags, engine::Camera::ClearFlags::SolidColor);

  // The persistent views are shown; the ticker holds the home's three messages.
  EXPECT_TRUE(h.menu()->isShown());
  game::TickerView* ticker = game::GameSceneManager::Instance()->tickerView();
  EXPECT_TRUE(ticker->isShown());
  std::vector<std::string> messages = ticker->ticker->messageList;
  std::vector<std::string> expected = {game::Localize("home_ticker_0002"), game::Localize("home_ticker_0003"),
                                       game::Localize("common_ticker_0003")};
  std::sort(messages.begin(), messages.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(messages, expected);

  // The home's music is on.
  game::SoundManager* sound = game::SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->BGM().audioSource);
  EXPECT_EQ(sound->BGM().audioSource->clip(),
            sound->BGM().audioClips.at(static_cast<int>(game::BGM::BGM_01)));
}

TEST(HomeSceneTest, LeavingDestroysTheMowerAndViewsAndAFreshEntryBuildsNewOnes) {
  HomeHarness h;
  h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
  auto first = h.scene();
  engine::Ref<engine::GameObject> oldMower = first->mower;
  engine::Ref<game::ModelView> oldModel = first->modelView;
  engine::Ref<game::BackgroundView> oldBg = first->backgroundView;
  h.EnterHomeAgain();
  auto second = h.scene();
  ASSERT_NE(second, first);
  EXPECT_FALSE(oldMower);
  EXPECT_FALSE(oldModel);
  EXPECT_FALSE(oldBg);
  EXPECT_FALSE(first->mower);
  ASSERT_TRUE(second->mower);
  ASSERT_TRUE(second->modelView);
  EXPECT_EQ(second->modelView->mower.get(), second->mower->GetComponent<game::LawnMower>());
  // The menu bar lives on and is registered again by name.
  EXPECT_TRUE(engine::IsAlive(h.menu()));
  EXPECT_TRUE(h.menu()->isShown());
  // Leaving announced no scene kind to the event queue in between; home announced itself again.
  EXPECT_EQ(game::GameEventManager::Instance().GetCurrentSceneType(), game::GameEventSceneType::Home);
}

struct UploadCase {
  const char* answer;
  int stored;
};

class UploadQuestionTest : public ::testing::TestWithParam<UploadCase> {};

TEST_P(UploadQuestionTest, AskedOnTheFirstVisitOnlyUntilAnswered) {
  HomeHarness h;
  h.Boot();
  EXPECT_FALSE(game::GamePlayerPrefs::IsExistUploadOption());
  game::PopupView* popup = UploadQuestion();
  ASSERT_NE(popup, nullptr);
  // Its own popup: the shared one stays free for whoever needs it.
  EXPECT_EQ(game::UIViewManager::Instance().GetView(game::UIViewName::popupView), nullptr);
  EXPECT_EQ(popup->title->text(), game::Localize("upload_data_title"));
  EXPECT_EQ(popup->text->text(), game::Localize("upload_data_desc"));
  EXPECT_EQ(popup->yesText->text(), game::Localize("yes_button"));
  EXPECT_EQ(popup->noText->text(), game::Localize("no_button"));
  const bool yes = std::string(GetParam().answer) == "yes";
  h.Tap((yes ? popup->yesButton : popup->noButton)->gameObject());
  h.Frames(30);
  EXPECT_EQ(UploadQuestion(), nullptr);
  ASSERT_TRUE(game::GamePlayerPrefs::IsExistUploadOption());
  EXPECT_EQ(game::GamePlayerPrefs::GetUploadOption(), GetParam().stored);

  // Later visits queue the event again; it completes at once with no question.
  h.EnterHomeAgain();
  EXPECT_EQ(UploadQuestion(), nullptr);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), 0u);
  EXPECT_EQ(game::GamePlayerPrefs::GetUploadOption(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Answers, UploadQuestionTest,
                         ::testing::Values(UploadCase{"yes", 1}, UploadCase{"no", 0}),
                         [](const auto& info) { return std::string(info.param.answer); });

TEST(HomeSceneTest, EventsQueuedForHomeEarlierRunFirstInTheirOrderThenTheQuestion) {
  HomeHarness h;
  std::vector<std::string> log;
  h.Boot([&log] {
    auto& queue = game::GameEventManager::Instance();
    queue.Add(std::make_shared<NotingEvent>(game::GameEventSceneType::Home, "tips", log));
    queue.Add(std::make_shared<NotingEvent>(game::GameEventSceneType::Title, "title", log));
    queue.Add(std::make_shared<NotingEvent>(game::GameEventSceneType::Home, "link", log));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"tips", "link"}));
  // The question came after them; the title's event is still waiting for its scene (the running
  // question has left the queue).
  EXPECT_NE(UploadQuestion(), nullptr);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), 1u);

  // An event queued while the question is open waits for the answer.
  game::GameEventManager::Instance().Add(
      std::make_shared<NotingEvent>(game::GameEventSceneType::Home, "late", log));
  EXPECT_EQ(log.size(), 2u);
  h.Tap(UploadQuestion()->noButton->gameObject());
  h.Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"tips", "link", "late (answered)"}));
}

TEST(TurntableTest, TurnsAFifthOfADegreeAFrameAndOneDegreePerPixelOfDrag) {
  HomeHarness h;
  h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
  game::ModelView* view = h.scene()->modelView.get();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->rotationTarget);

  float before = Yaw(*view);
  h.Frames(50);
  EXPECT_NEAR(Turned(before, Yaw(*view)), 50 * game::ModelView::IDLE_DEGREES_PER_FRAME, 0.05f);

  // A drag on the garage floor: the yaw follows the finger, one degree per pixel, from where it was.
  h.PointerDown(640, 420);
  h.Frame();
  h.PointerMove(700, 420);
  h.Frames(2);
  ASSERT_TRUE(view->swipe->isSwipe());
  const float atDragStart = view->angleY;
  const float afterFirstMove = Yaw(*view);
  EXPECT_NEAR(Turned(atDragStart, afterFirstMove), -view->swipe->angle(), 0.05f);
  struct Step {
    float x;
    float turnedFromPrevious;
  };
  float previous = afterFirstMove;
  for (Step step : {Step{740, -40}, Step{740, 0}, Step{640, 100}, Step{610.5f, 29.5f}}) {
    h.PointerMove(step.x, 430);
    h.Frames(2);
    const float now = Yaw(*view);
    EXPECT_NEAR(Turned(previous, now), step.turnedFromPrevious, 0.05f) << "to x " << step.x;
    // No idle turn during the drag, and the yaw reached when it began is kept.
    EXPECT_FLOAT_EQ(view->angleY, atDragStart);
    previous = now;
  }

  // Let go: the idle turn carries on from the yaw the drag reached.
  h.PointerUp(610.5f, 430);
  h.Frame();
  const float released = Yaw(*view);
  EXPECT_NEAR(Turned(previous, released), game::ModelView::IDLE_DEGREES_PER_FRAME, 0.05f);
  h.Frames(10);
  EXPECT_NEAR(Turned(released, Yaw(*view)), 10 * game::ModelView::IDLE_DEGREES_PER_FRAME, 0.05f);
  EXPECT_NEAR(Turned(view->angleY, Yaw(*view)), 0.0f, 0.05f);
}

TEST(TurntableTest, AModelWithoutAMowerIsShownButNotTurned) {
  HomeHarness h;
  h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
  auto* view = game::UIViewManager::Instance().AddView<game::ModelView>("ModelView", false);
  ASSERT_NE(view, nullptr);
  engine::GameObject* box = engine::GameObject::Create("Crate");
  box->transform().setEulerAngles({0, 30, 0});
  view->Init(nullptr, box);
  h.Frames(10);
  EXPECT_FALSE(view->rotationTarget);
  EXPECT_EQ(box->transform().parent(), &view->modelRoot->transform());
  EXPECT_NEAR(box->transform().eulerAngles().y, 30.0f, 1e-3f);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRoot.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/RaceScene.h"
#include "game/replay/ReplayPath.h"
#include "game/screens/course/CourseScene.h"
#include "game/screens/event/EventView.h"
#include "game/screens/home/HomeScene.h"
#include "game/screens/ranking/RankingList.h"
#include "game/screens/watch/WatchDragArea.h"
#include "game/screens/watch/WatchView.h"
#include "game/services/Utility.h"
#include "tests/integration/screens/event/EventWorld.h"
#include "tests/integration/screens/watch/WatchWorld.h"

namespace {

using game::WatchScene;
using mowrace::test::Current;
using mowrace::test::OpenWatch;
using mowrace::test::RankingWorld;
using mowrace::test::RowOf;
using mowrace::test::SeedWatchRun;

constexpr float kFrame = RankingWorld::kFrame;

// Where the recorded run was at `t`, worked out afresh from its samples.
game::ReplayPath::Pose Recorded(const std::vector<game::ReplayData>& run, float t) {
  game::ReplayPath path;
  path.Set(run);
  return path.Sample(t);
}

void ExpectGhostAt(const WatchScene& scene, const std::vector<game::ReplayData>& run, float t) {
  const game::ReplayPath::Pose want = Recorded(run, t);
  const glm::vec3 at = scene.ghost->transform().position();
  EXPECT_NEAR(at.x, want.position.x, 1e-4f);
  EXPECT_NEAR(at.z, want.position.z, 1e-4f);
  EXPECT_NEAR(scene.ghost->transform().eulerAngles().y, want.angleY, 0.05f);
}

// The window point of a fraction along `object`'s rectangle, in the input layer's terms (y up).
glm::vec2 PointIn(engine::GameObject* object, float fx, float fy) {
  auto* root = engine::FindObjectOfType<engine::UIRoot>();
  root->LayoutNow();
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return {r.x + r.w * fx, static_cast<float>(root->screenSize().y) - (r.y + r.h * fy)};
}

void Pointer(RankingWorld& w, engine::InputEvent::Type type, std::int64_t id, glm::vec2 p) {
  if (id == engine::kMousePointerId)
    w.runtime().input().Enqueue(engine::InputEvent::Pointer(type, id, p));
  else
    w.runtime().input().Enqueue(engine::InputEvent::Touch(type, id, p));
}

void Key(RankingWorld& w, engine::KeyCode key, int heldFrames = 1) {
  w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
  for (int i = 0; i < heldFrames; ++i) w.Frame();
  w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
  w.Frame();
}

struct Watching {
  std::unique_ptr<RankingWorld> world;
  std::vector<game::ReplayData> run;
  int64_t userId = 0;
  std::shared_ptr<WatchScene> scene;
};

// The fourth of ten ranked players has a stored run; their row's Watch opens it.
Watching WatchFourth() {
  Watching s;
  s.world = std::make_unique<RankingWorld>();
  const int64_t fastest = s.world->SeedRuns("0001", 10);
  s.userId = fastest + 3;  // Racer3, 01:00:030
  s.run = SeedWatchRun(*s.world, s.userId, 60030);
  game::RankingView* view = s.world->OpenRanking(1);
  EXPECT_NE(view, nullptr);
  s.scene = OpenWatch(*s.world, RowOf(view, s.userId));
  return s;
}

// A row's Watch downloads that player's run from the server and plays it on its own: the course, the
// run's mower with its owner's name, nobody else's mower, the chase camera behind it, and the screen says
// whose run it is on which course.
TEST(Watch, ARankedRowOpensItsRunOnItsOwn) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  WatchScene& scene = *s.scene;
  EXPECT_EQ(scene.run().userId, s.userId);
  EXPECT_EQ(scene.run().samples.size(), s.run.size());
  EXPECT_TRUE(engine::FindObjectsOfType<game::LawnMower>(true).empty());
  ASSERT_TRUE(scene.ghost);
  EXPECT_TRUE(scene.ghost->gameObject()->activeInHierarchy());
  EXPECT_TRUE(scene.ghost->nameShown());
  EXPECT_EQ(scene.ghost->name(), "Racer3");
  game::WatchView* view = scene.watchView.get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title->text(), "Racer3's run");
  EXPECT_EQ(view->subtitle->text(), "Backyard Loop · 01:00:030");

  // It plays at once, in real time, and the mower and the camera follow the recorded run.
  const float before = scene.playback.time();
  for (int i = 0; i < 60; ++i) s.world->Frame();
  EXPECT_NEAR(scene.playback.time() - before, 1.0f, 0.02f);
  ExpectGhostAt(scene, s.run, scene.playback.time());
  const game::ReplayPath::Pose pose = Recorded(s.run, scene.playback.time());
  const game::CameraPose chase = game::ChaseCameraPose(pose.position, pose.angleY);
  EXPECT_NEAR(glm::distance(engine::Camera::main()->transform().position(), chase.position), 0.0f, 1e-3f);
  EXPECT_EQ(view->timeText->text(), game::Utility::GetTimeString(scene.playback.time()) + " / 00:22:000");
}

// Pause, the three speeds and the scrubber, by mouse: pause holds the run, 2× and 0.5× play it at twice
// and half speed, and a press on the scrubber jumps there, backwards as well as forwards, to the pose the
// run had then.
TEST(Watch, PauseSpeedsAndScrubbingByMouse) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  WatchScene& scene = *s.scene;
  RankingWorld& w = *s.world;
  game::WatchView* view = scene.watchView.get();

  w.Tap(view->playButton->gameObject());
  EXPECT_TRUE(scene.playback.paused());
  EXPECT_EQ(view->playButtonText->text(), "Play");
  const float held = scene.playback.time();
  for (int i = 0; i < 30; ++i) w.Frame();
  EXPECT_EQ(scene.playback.time(), held);

  struct Case {
    game::CustomButton* button;
    float speed;
  };
  for (const Case c : {Case{view->speedButtons[2], 2.0f}, Case{view->speedButtons[0], 0.5f},
                       Case{view->speedButtons[1], 1.0f}}) {
    SCOPED_TRACE(c.speed);
    w.Tap(c.button->gameObject());
    EXPECT_EQ(scene.playback.speed(), c.speed);
    if (scene.playback.paused()) w.Tap(view->playButton->gameObject());
    scene.Seek(0.2f);
    const float from = scene.playback.time();
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_NEAR(scene.playback.time() - from, 0.5f * c.speed, 0.02f);
  }

  w.Tap(view->playButton->gameObject());
  ASSERT_TRUE(scene.playback.paused());
  for (float fraction : {0.8f, 0.25f, 0.6f, 0.05f}) {
    SCOPED_TRACE(fraction);
    const glm::vec2 p = PointIn(view->scrubber->gameObject(), fraction, 0.5f);
    Pointer(w, engine::InputEvent::Type::PointerDown, engine::kMousePointerId, p);
    Pointer(w, engine::InputEvent::Type::PointerUp, engine::kMousePointerId, p);
    w.Frame();
    EXPECT_NEAR(scene.playback.time() / scene.playback.duration(), fraction, 0.03f);
    ExpectGhostAt(scene, s.run, scene.playback.time());
  }
}

// The keys alone: Space pauses and plays, 1/2/3 choose the speed, J and L jump five seconds, C switches
// the camera and W/A/S/D and Q/E turn and zoom the free one.
TEST(Watch, KeysAlone) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  WatchScene& scene = *s.scene;
  RankingWorld& w = *s.world;
  Key(w, engine::KeyCode::Space);
  EXPECT_TRUE(scene.playback.paused());
  Key(w, engine::KeyCode::Alpha3);
  EXPECT_EQ(scene.playback.speed(), 2.0f);
  Key(w, engine::KeyCode::Alpha1);
  EXPECT_EQ(scene.playback.speed(), 0.5f);
  scene.Seek(0.5f);
  // The run is 22 s long; each jump lands on the recorded pose of its time.
  struct Jump {
    engine::KeyCode key;
    float to;
  };
  for (const Jump j : {Jump{engine::KeyCode::L, 5.5f}, Jump{engine::KeyCode::L, 10.5f},
                       Jump{engine::KeyCode::J, 5.5f}, Jump{engine::KeyCode::End, 22.0f},
                       Jump{engine::KeyCode::J, 17.0f}, Jump{engine::KeyCode::Home, 0.0f}}) {
    SCOPED_TRACE(j.to);
    Key(w, j.key);
    EXPECT_NEAR(scene.playback.time(), j.to, 1e-4f);
    ExpectGhostAt(scene, s.run, scene.playback.time());
  }
  Key(w, engine::KeyCode::Space);
  EXPECT_FALSE(scene.playback.paused());
  Key(w, engine::KeyCode::Space);

  EXPECT_EQ(scene.cameraMode, WatchScene::CameraMode::Chase);
  Key(w, engine::KeyCode::C);
  EXPECT_EQ(scene.cameraMode, WatchScene::CameraMode::Orbit);
  const float yaw = scene.orbit.yaw();
  const float pitch = scene.orbit.pitch();
  const float distance = scene.orbit.distance();
  Key(w, engine::KeyCode::D, 30);
  EXPECT_NEAR(scene.orbit.yaw() - yaw, 90.0f * 31 * kFrame, 3.0f);
  Key(w, engine::KeyCode::S, 10);
  EXPECT_LT(scene.orbit.pitch(), pitch);
  Key(w, engine::KeyCode::E, 20);
  EXPECT_GT(scene.orbit.distance(), distance);
  Key(w, engine::KeyCode::C);
  EXPECT_EQ(scene.cameraMode, WatchScene::CameraMode::Chase);

  // The arrows walk the controls and Enter presses the one in focus: from play/pause, right is 0.5×.
  game::WatchView* view = scene.watchView.get();
  engine::FocusNavigator* focus = engine::FocusNavigator::Find();
  ASSERT_NE(focus, nullptr);
  focus->SetFocus(view->playButton);
  Key(w, engine::KeyCode::RightArrow);
  EXPECT_EQ(focus->focused(), view->speedButtons[0]);
  Key(w, engine::KeyCode::Return);
  EXPECT_EQ(scene.playback.speed(), 0.5f);
  // Esc goes back to the course list.
  Key(w, engine::KeyCode::Escape);
  ASSERT_TRUE(w.Until(
      [] { return Current<game::CourseScene>() != nullptr && game::GameSceneManager::Instance()->ready(); }));
}

// The mouse and touch on the open screen: a drag turns the free camera round the mower (from the chase
// view it switches to the free one), the wheel zooms, and two fingers pinching in or out zoom too.
TEST(Watch, DragWheelAndPinch) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  WatchScene& scene = *s.scene;
  RankingWorld& w = *s.world;
  engine::GameObject* area = scene.watchView->dragArea->gameObject();
  const glm::vec2 middle = PointIn(area, 0.5f, 0.45f);

  Pointer(w, engine::InputEvent::Type::PointerDown, engine::kMousePointerId, middle);
  w.Frame();
  const float yaw = scene.orbit.yaw();
  for (int i = 1; i <= 10; ++i) {
    Pointer(w, engine::InputEvent::Type::PointerMove, engine::kMousePointerId,
            middle + glm::vec2(20.0f * i, 0));
    w.Frame();
  }
  Pointer(w, engine::InputEvent::Type::PointerUp, engine::kMousePointerId, middle + glm::vec2(200.0f, 0));
  w.Frame();
  EXPECT_EQ(scene.cameraMode, WatchScene::CameraMode::Orbit);
  EXPECT_GT(std::abs(scene.orbit.yaw() - yaw), 20.0f);
  const game::CameraPose orbitPose = scene.orbit.PoseAround(scene.ghost->transform().position());
  EXPECT_NEAR(glm::distance(engine::Camera::main()->transform().position(), orbitPose.position), 0.0f, 1e-3f);

  const float distance = scene.orbit.distance();
  engine::InputEvent wheel =
      engine::InputEvent::Pointer(engine::InputEvent::Type::Wheel, engine::kMousePointerId, middle);
  wheel.delta = {0.0f, 2.0f};
  w.runtime().input().Enqueue(wheel);
  w.Frame();
  EXPECT_NEAR(scene.orbit.distance(), distance * 0.88f * 0.88f, 1e-3f);

  // Two fingers spread apart: in; closed together: out.
  struct Pinch {
    float from, to;
    bool in;
  };
  for (const Pinch p : {Pinch{100.0f, 300.0f, true}, Pinch{300.0f, 60.0f, false}}) {
    SCOPED_TRACE(p.in ? "spread" : "pinch");
    const float start = scene.orbit.distance();
    Pointer(w, engine::InputEvent::Type::PointerDown, 1, middle - glm::vec2(p.from, 0));
    Pointer(w, engine::InputEvent::Type::PointerDown, 2, middle + glm::vec2(p.from, 0));
    w.Frame();
    for (int i = 1; i <= 8; ++i) {
      const float gap = p.from + (p.to - p.from) * static_cast<float>(i) / 8.0f;
      Pointer(w, engine::InputEvent::Type::PointerMove, 1, middle - glm::vec2(gap, 0));
      Pointer(w, engine::InputEvent::Type::PointerMove, 2, middle + glm::vec2(gap, 0));
      w.Frame();
    }
    Pointer(w, engine::InputEvent::Type::PointerUp, 1, middle - glm::vec2(p.to, 0));
    Pointer(w, engine::InputEvent::Type::PointerUp, 2, middle + glm::vec2(p.to, 0));
    w.Frame();
    if (p.in)
      EXPECT_LT(scene.orbit.distance(), start * 0.6f);
    else
      EXPECT_GT(scene.orbit.distance(), start * 2.0f);
  }
}

// "Race this ghost" starts the challenge race against the watched run, which the race downloads itself.
TEST(Watch, RaceThisGhostStartsTheGhostRace) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  RankingWorld& w = *s.world;
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 2);  // ghosts are shown
  w.Tap(s.scene->watchView->raceButton->gameObject());
  ASSERT_TRUE(w.Until([] { return Current<game::RaceScene>() != nullptr; }));
  auto race = Current<game::RaceScene>();
  EXPECT_TRUE(race->raceData.isChallenge);
  EXPECT_FALSE(race->raceData.isVS);
  EXPECT_EQ(race->raceData.ghostUserId, s.userId);
  EXPECT_EQ(race->raceData.ghostUserName, "Racer3");
  EXPECT_EQ(race->raceData.trackSceneName, "Track0001");
  game::ReplayManager& replay = game::ReplayManager::Instance();
  ASSERT_TRUE(w.Until([&] { return replay.existRecord; }));
  ASSERT_TRUE(race->lawnMower);
  EXPECT_EQ(replay.spline.maxCount, static_cast<int>(s.run.size()));
  EXPECT_EQ(replay.spline.pointList[17].x, s.run[17].pos.x);

  // A ranking over the race (as its end opens one): its row's Watch leaves the race for the watch screen,
  // and the camera, hung on the player's mower in the race, comes off it and follows the run.
  game::RankingView* after = w.OpenRanking(1);
  ASSERT_NE(after, nullptr);
  auto again = OpenWatch(w, RowOf(after, s.userId));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<game::LawnMower>(true).empty());
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->transform().parent(), nullptr);
  const game::ReplayPath::Pose pose = Recorded(s.run, again->playback.time());
  EXPECT_NEAR(glm::distance(camera->transform().position(),
                            game::ChaseCameraPose(pose.position, pose.angleY).position),
              0.0f, 1e-3f);
}

// Back goes to the course list on the watched course.
TEST(Watch, BackGoesToTheCourseList) {
  Watching s = WatchFourth();
  ASSERT_NE(s.scene, nullptr);
  s.world->Tap(s.scene->watchView->backButton->gameObject());
  ASSERT_TRUE(s.world->Until(
      [] { return Current<game::CourseScene>() != nullptr && game::GameSceneManager::Instance()->ready(); }));
  EXPECT_EQ(game::UIViewManager::Instance().GetView(game::WatchView::VIEW_NAME), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<game::ReplayMower>(true).empty());
}

// The event course's ranking rows offer the same: its run plays on the one-way course, and back goes home,
// where the event screen is opened from.
TEST(Watch, AnEventRankingRowToo) {
  RankingWorld w;
  mowrace::test::EventClock clock(*game::LocalDateTime::Parse("2027-01-10 10:00:00"));
  const int64_t fastest = w.SeedRuns("0010", 4);
  const auto run = SeedWatchRun(w, fastest + 2, 60020, "0010");
  game::EventView* view = mowrace::test::OpenEvent(w, 10);
  ASSERT_NE(view, nullptr);
  auto scene = OpenWatch(w, RowOf(view->rankingList, fastest + 2));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->raceData.trackSceneName, "Track0010");
  EXPECT_TRUE(scene->raceData.IsOneWay());
  ExpectGhostAt(*scene, run, scene->playback.time());
  w.Tap(scene->watchView->backButton->gameObject());
  ASSERT_TRUE(w.Until(
      [] { return Current<game::HomeScene>() != nullptr && game::GameSceneManager::Instance()->ready(); }));
}

// A run that cannot be had says why, and the ranking stays as it was: a player with no stored run, or a
// server that does not answer.
TEST(Watch, ARunThatCannotBeDownloadedIsSaidAndTheRankingStays) {
  struct Case {
    bool serverDown;
    std::string message;
  };
  for (const Case& c : {Case{false, "Racer1 has no recorded run on this course to watch."},
                        Case{true,
                             "Racer1's run could not be loaded because the game server did not answer. "
                             "Please try again later."}}) {
    SCOPED_TRACE(c.message);
    RankingWorld w;
    const int64_t fastest = w.SeedRuns("0001", 3);
    game::RankingView* view = w.OpenRanking(1);
    ASSERT_NE(view, nullptr);
    game::RankingItem* row = RowOf(view, fastest + 1);
    ASSERT_NE(row, nullptr);
    if (c.serverDown) w.StopServer();
    w.Tap(row->watchButton->gameObject());
    ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
    EXPECT_EQ(w.Popup()->title->text(), "Watch");
    EXPECT_EQ(w.Popup()->text->text(), c.message);
    w.Tap(w.Popup()->yesButton->gameObject());
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(w.Popup(), nullptr);
    EXPECT_EQ(Current<WatchScene>(), nullptr);
    EXPECT_NE(game::UIViewManager::Instance().GetView("rankingView"), nullptr);
  }
}

// A run whose course this game cannot build says so, and OK goes back to the course list.
TEST(Watch, ARunOnACourseThatCannotBeBuiltSaysSoAndGoesBack) {
  RankingWorld w;
  game::WatchedRun run;
  run.trackSceneName = "Track0999";
  run.userName = "Racer0";
  run.samples = {{0.2f, 11, {1.0f, 0.0f, 1.0f}, 0.0f, 0}, {0.4f, 22, {2.0f, 0.0f, 1.0f}, 0.0f, 0}};
  auto scene = std::make_shared<WatchScene>();
  scene->Setup(run);
  game::GameSceneManager::Instance()->ChangeScene(scene, true);
  ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
  EXPECT_TRUE(scene->loadFailed);
  EXPECT_FALSE(scene->ready);
  EXPECT_EQ(w.Popup()->text->text(), "The course of this run could not be loaded. Back to the course list.");
  w.Tap(w.Popup()->yesButton->gameObject());
  ASSERT_TRUE(w.Until(
      [] { return Current<game::CourseScene>() != nullptr && game::GameSceneManager::Instance()->ready(); }));
}

}  // namespace

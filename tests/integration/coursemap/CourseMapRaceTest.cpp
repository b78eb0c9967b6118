#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/course/Stage.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/online/VSRaceManager.h"
#include "game/race/CourseMap.h"
#include "game/race/CourseMapPicture.h"
#include "game/race/Main.h"
#include "game/race/RaceView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using game::CourseMap;
using game::CourseMapPicture;
using Dot = game::CourseMap::Dot;
using mowrace::test::RaceHarness;

bool Driving(RaceHarness& h) {
  return h.main() && h.main()->raceState == game::Main::RaceState::Driving;
}

CourseMap* MapOf(RaceHarness& h) {
  return h.main() != nullptr ? h.main()->gameObject()->GetComponent<CourseMap>() : nullptr;
}

engine::RectTransform* RectIn(engine::GameObject* root, const std::string& path) {
  engine::Transform* t = root->transform().Find(path);
  return t != nullptr ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void NoDownloadNoUpload() {
  game::GamePlayerPrefs::SetGhostOption(0);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
}

// The dot stands on the map where `world` lies on the course: its place, and its middle on the screen.
void ExpectDotAt(RaceHarness& h, Dot dot, const glm::vec3& world, const char* who) {
  SCOPED_TRACE(who);
  CourseMap* map = MapOf(h);
  const game::Stage* stage = h.main()->stage.get();
  ASSERT_TRUE(map->DotShown(dot));
  const glm::vec2 want = CourseMapPicture::Place(world, stage->width, stage->height);
  EXPECT_NEAR(map->DotPlace(dot).x, want.x, 1e-5f);
  EXPECT_NEAR(map->DotPlace(dot).y, want.y, 1e-5f);
  engine::GameObject* hud = h.main()->raceView->gameObject();
  const engine::PixelRect course = RectIn(hud, "Map/Panel/Course")->screenRect();
  static const char* const names[] = {"Player", "Ghost", "Opponent"};
  const engine::PixelRect rect =
      RectIn(hud, std::string("Map/Panel/Course/") + names[static_cast<int>(dot)])->screenRect();
  EXPECT_NEAR(rect.x + rect.w / 2, course.x + want.x * course.w, 0.5f);
  EXPECT_NEAR(rect.y + rect.h / 2, course.y + want.y * course.h, 0.5f);
}

// A ghost race on a fresh profile: the map stands from the count-down, painted from this course's grid
// in its proportions; the player's dot follows the mower as the autopilot drives, the ghost's shows once a
// run is raced and follows it, and an opponent's copy in the online race's list gets the third dot, gone
// again with the copy.
TEST(CourseMapRace, TheDotsFollowThePlayerTheGhostAndAnOpponentOverTheCoursesPicture) {
  RaceHarness h;
  NoDownloadNoUpload();
  EXPECT_FALSE(game::GamePlayerPrefs::HasKey(game::GamePlayerPrefs::KEY_COURSE_MAP));
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackMapRace01"));
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, 1500));
  h.Frame();
  CourseMap* map = MapOf(h);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->painted());
  EXPECT_TRUE(map->shown()) << "on by default";
  EXPECT_FALSE(map->DotShown(Dot::Ghost)) << "no run loaded yet";
  EXPECT_FALSE(map->DotShown(Dot::Opponent));
  const game::Stage* stage = h.main()->stage.get();
  engine::GameObject* hud = h.main()->raceView->gameObject();
  const auto* picture = RectIn(hud, "Map/Panel/Course")->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(picture->sprite && picture->sprite->texture);
  const engine::UITexture& texture = *picture->sprite->texture;
  EXPECT_EQ(std::max(texture.width(), texture.height()), CourseMapPicture::LONG_SIDE);
  EXPECT_NEAR(static_cast<float>(texture.width()) / static_cast<float>(texture.height()),
              static_cast<float>(stage->width) / static_cast<float>(stage->height), 0.01f);
  const glm::vec2 shown = RectIn(hud, "Map/Panel/Course")->size();
  EXPECT_NEAR(shown.x / shown.y, static_cast<float>(stage->width) / static_cast<float>(stage->height), 0.01f);
  ExpectDotAt(h, Dot::Player, h.mower()->transform().position(), "player at the start");

  // A run of three samples for the ghost to drive: from the player's start along the course's width.
  const glm::vec3 start = h.mower()->transform().position();
  std::vector<game::ReplayData> run;
  for (int i = 0; i < 3; ++i) {
    game::ReplayData d;
    d.time = 2.0f * static_cast<float>(i);
    d.frame = 11 * (i + 1);
    d.pos = {start.x + 4.0f * static_cast<float>(i), start.y, start.z};
    run.push_back(d);
  }
  game::ReplayManager::Instance().Init(h.mower(), h.ghost(), &run);
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 600));
  h.EngageAutopilot();
  glm::vec2 firstPlace = map->DotPlace(Dot::Player);
  for (int frame = 0; frame < 150; ++frame) {
    h.Frame();
    if (frame % 30 != 0) continue;
    ExpectDotAt(h, Dot::Player, h.mower()->transform().position(), "player driving");
    ExpectDotAt(h, Dot::Ghost, h.ghost()->transform().position(), "ghost driving");
  }
  EXPECT_GT(glm::distance(map->DotPlace(Dot::Player), firstPlace), 0.01f) << "the player's dot moved";
  EXPECT_EQ(picture->sprite->texture.get(), &texture) << "the picture is painted once, not every frame";
  EXPECT_GT(map->DotPlace(Dot::Ghost).x, CourseMapPicture::Place(start, stage->width, stage->height).x)
      << "the ghost drove east along its run";

  // The online race lists its opponents' copies; a copy driven by its stream gets the third dot.
  game::VSRaceManager* vs = game::VSRaceManager::Instance();
  ASSERT_NE(vs, nullptr);
  engine::GameObject* object = engine::Resources::Instantiate("Machines/LawnMower", nullptr);
  ASSERT_NE(object, nullptr);
  auto* copy = object->GetComponent<game::LawnMower>();
  copy->isLocallyControlled = false;
  copy->stage = h.mower()->stage;
  copy->Setup(h.mower()->lawnMowerData, /*isConnect=*/true, /*isShowMessage=*/false);
  const glm::vec3 there{static_cast<float>(stage->width) * 0.25f, 0.0f,
                        static_cast<float>(stage->height) * 0.75f};
  object->transform().setPosition(there);
  copy->InitPositionInterpolate();
  copy->Go();
  vs->otherMowerList.push_back(copy);
  h.Frame();
  ExpectDotAt(h, Dot::Opponent, copy->transform().position(), "opponent");
  engine::Destroy(object);
  h.Frame();
  h.Frame();
  EXPECT_FALSE(map->DotShown(Dot::Opponent)) << "the copy is gone";
  vs->otherMowerList.clear();
  h.DisengageAutopilot();
}

// The map's panel, at every window shape, stays on the screen and clear of the times, the score, the
// split, the pause and boost buttons, the speed and the steering arrows; touches go through it.
TEST(CourseMapRace, TheMapKeepsClearOfTheRestOfTheRaceScreenAtEveryWindowShape) {
  const glm::ivec2 sizes[] = {{800, 600},   {1024, 768},  {1000, 1000}, {1280, 720}, {1920, 1080},
                              {2560, 1080}, {3440, 1440}, {600, 1000},  {720, 1280}, {480, 480}};
  const char* const others[] = {"Time/Panel",
                                "Time/PauseButton",
                                "Lap1Time/Panel",
                                "Lap1Time/PauseButton",
                                "Score/Panel",
                                "Split/Panel",
                                "Velocity/Text",
                                "ControllerPanel/AccBtn",
                                "ControllerPanel/InputLeftRect/Arrow",
                                "ControllerPanel/InputRightRect/Arrow"};
  for (const char* track : {"Track0001", "Track0010"}) {
    SCOPED_TRACE(track);
    RaceHarness h;
    h.Start(track);
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 1200));
    ASSERT_TRUE(MapOf(h)->shown());
    engine::GameObject* hud = h.main()->raceView->gameObject();
    engine::UIRoot* ui = engine::UIRoot::Find();
    const glm::ivec2 before = ui->screenSize();
    // The split waits hidden for the first checkpoint; it is measured as it stands then.
    engine::GameObject* split = hud->transform().Find("Split")->gameObject();
    split->SetActive(true);
    for (glm::ivec2 size : sizes) {
      SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
      ui->SetScreenSize(size);
      ui->LayoutNow();
      const engine::PixelRect map = RectIn(hud, "Map/Panel")->screenRect();
      EXPECT_GE(map.x, 0.0f);
      EXPECT_GE(map.y, 0.0f);
      EXPECT_LE(map.x + map.w, static_cast<float>(size.x));
      EXPECT_LE(map.y + map.h, static_cast<float>(size.y));
      EXPECT_GE(map.h, 0.12f * static_cast<float>(std::min(size.x, size.y))) << "too small to read";
      for (const char* other : others) {
        engine::Transform* t = hud->transform().Find(other);
        ASSERT_NE(t, nullptr) << other;
        const engine::PixelRect r = t->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
        const bool overlap =
            map.x < r.x + r.w && r.x < map.x + map.w && map.y < r.y + r.h && r.y < map.y + map.h;
        EXPECT_FALSE(overlap) << "the map covers " << other;
      }
      // A touch on the map reaches what lies under it (the right steering area, where it reaches that far).
      engine::GameObject* mapObject = hud->transform().Find("Map")->gameObject();
      for (const glm::vec2 at : {glm::vec2(map.x + map.w / 2, map.y + map.h / 2),
                                 glm::vec2(map.x + map.w / 2, map.y + map.h - 2)}) {
        engine::GameObject* touched = ui->Raycast(at);
        mapObject->SetActive(false);
        EXPECT_EQ(touched, ui->Raycast(at)) << "the map took a touch at " << at.x << ", " << at.y;
        mapObject->SetActive(true);
      }
    }
    split->SetActive(false);
    ui->SetScreenSize(before);
  }
}

// Turned off in the settings, which the race reads from the player's store: no map, nothing painted.
TEST(CourseMapRace, TheSettingHidesTheMapForTheRace) {
  RaceHarness h;
  NoDownloadNoUpload();
  game::GamePlayerPrefs::SetCourseMap(false);
  // What the store holds on disk, read back as a new start of the game would.
  platform::PlayerPrefs::Close();
  platform::PlayerPrefs::Open(h.profile());
  ASSERT_EQ(game::GamePlayerPrefs::GetInt(game::GamePlayerPrefs::KEY_COURSE_MAP, -1), 0);
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackMapRace02"));
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 1500));
  for (int i = 0; i < 10; ++i) h.Frame();
  CourseMap* map = MapOf(h);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->shown());
  EXPECT_FALSE(map->painted());
  EXPECT_FALSE(h.main()->raceView->gameObject()->transform().Find("Map")->gameObject()->activeSelf());
  for (Dot dot : {Dot::Player, Dot::Ghost, Dot::Opponent}) EXPECT_FALSE(map->DotShown(dot));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseMap.h"
#include "game/race/CourseMapPicture.h"
#include "game/race/Main.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using Dot = game::CourseMap::Dot;
using mowrace::test::Picture;
using mowrace::test::RaceHarness;

// Pixels of `picture` inside `rect` (window pixels) within `tolerance` of `rgb` on every channel.
int Count(const Picture& picture, const engine::PixelRect& rect, glm::ivec3 rgb, int tolerance) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(rect.y));
       y < std::min(picture.height, static_cast<int>(rect.y + rect.h)); ++y)
    for (int x = std::max(0, static_cast<int>(rect.x));
         x < std::min(picture.width, static_cast<int>(rect.x + rect.w)); ++x) {
      const std::uint8_t* p = picture.At(x, y);
      if (std::abs(p[0] - rgb.x) <= tolerance && std::abs(p[1] - rgb.y) <= tolerance &&
          std::abs(p[2] - rgb.z) <= tolerance)
        ++n;
    }
  return n;
}

engine::PixelRect RectOf(engine::GameObject* hud, const std::string& path) {
  return hud->transform().Find(path)->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
}

// A box of `half` pixels each way about the middle of `rect`.
engine::PixelRect Around(const engine::PixelRect& rect, float half) {
  return {rect.x + rect.w / 2 - half, rect.y + rect.h / 2 - half, 2 * half, 2 * half};
}

// A ghost race in a window: the map in the corner under the pause button shows the course's white outline
// on its dark panel, the player's red dot and the ghost's light blue one where the two mowers are, and
// nothing of it reaches the pause button above.
TEST(CourseMapScreenshot, TheMapShowsTheOutlineAndTheDotsInTheCornerUnderThePauseButton) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  game::GamePlayerPrefs::SetGhostOption(0);
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 1);
  game::GamePlayerPrefs::SetUploadOption(0);
  h.Start(RaceHarness::GhostCourseRace("Track0001", "TrackMapShot01"));
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, 1500));
  // The ghost's run goes straight ahead of the start, far enough that its dot stands clear of the player's.
  const glm::vec3 start = h.mower()->transform().position();
  std::vector<game::ReplayData> run;
  for (int i = 0; i < 3; ++i) {
    game::ReplayData d;
    d.time = 1.0f * static_cast<float>(i);
    d.frame = 11 * (i + 1);
    d.pos = {start.x + 12.0f * static_cast<float>(i), start.y, start.z};
    run.push_back(d);
  }
  game::ReplayManager::Instance().Init(h.mower(), h.ghost(), &run);
  ASSERT_TRUE(h.RunUntil([&] { return h.main()->raceState == game::Main::RaceState::Driving; }, 600));
  for (int i = 0; i < 120; ++i)
    h.Frame();  // the ghost is at the end of its run, the player still at the start
  game::CourseMap* map = h.main()->gameObject()->GetComponent<game::CourseMap>();
  ASSERT_TRUE(map != nullptr && map->shown());
  ASSERT_TRUE(map->DotShown(Dot::Player) && map->DotShown(Dot::Ghost));
  ASSERT_GT(map->DotPlace(Dot::Ghost).x - map->DotPlace(Dot::Player).x, 0.1f);

  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : mowrace::test::MakeTempDir("mapshots");
  const std::filesystem::path file = folder / "race_course_map.png";
  ASSERT_TRUE(h.runtime().Screenshot(file.string()));
  const auto shot = mowrace::test::LoadPicture(file);
  ASSERT_TRUE(shot.has_value());
  engine::GameObject* hud = h.main()->raceView->gameObject();
  const engine::PixelRect panel = RectOf(hud, "Map/Panel");
  const engine::PixelRect course = RectOf(hud, "Map/Panel/Course");
  const engine::PixelRect pause = RectOf(hud, "Time/PauseButton");
  EXPECT_GE(panel.y, pause.y + pause.h) << "under the pause button";
  EXPECT_GT(panel.x + panel.w, static_cast<float>(shot->width) * 0.9f) << "in the right-hand corner";
  // The outline: white strokes over a good part of the picture (the ring of Backyard Loop).
  EXPECT_GT(Count(*shot, course, {255, 255, 255}, 12), 400) << "no outline";
  // The dots in their own colours, each where its mower is, and not at the other's place.
  const engine::PixelRect player = Around(RectOf(hud, "Map/Panel/Course/Player"), 4);
  const engine::PixelRect ghost = Around(RectOf(hud, "Map/Panel/Course/Ghost"), 4);
  const glm::ivec3 red{255, 75, 62}, blue{143, 227, 255};
  EXPECT_GT(Count(*shot, player, red, 45), 30) << "no red dot for the player";
  EXPECT_GT(Count(*shot, ghost, blue, 60), 30) << "no blue dot for the ghost";
  EXPECT_EQ(Count(*shot, ghost, red, 45), 0);
}

}  // namespace

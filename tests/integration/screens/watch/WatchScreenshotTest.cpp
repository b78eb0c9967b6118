#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtx/string_cast.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/watch/WatchView.h"
#include "tests/integration/screens/watch/WatchWorld.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using game::GamePlayerPrefs;
using game::WatchScene;
using mowrace::test::RankingWorld;

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  glm::ivec3 At(int x, int y) const {
    const unsigned char* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // The mean colour of a rectangle (window pixels, y down).
  glm::vec3 Mean(int x0, int y0, int w, int h) const {
    glm::vec3 sum(0.0f);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) sum += glm::vec3(At(x, y));
    return sum / static_cast<float>(w * h);
  }
};

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("watchshots");
}

Shot Take(RankingWorld& w, const std::string& name) {
  for (int i = 0; i < 10; ++i) w.Frame();
  const std::filesystem::path path = ShotDir() / name;
  EXPECT_TRUE(w.runtime().Screenshot(path.string())) << path;
  Shot s;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &s.width, &s.height, &channels, 4);
  EXPECT_NE(data, nullptr) << path;
  if (data == nullptr) return s;
  s.rgba.assign(data, data + static_cast<size_t>(s.width) * s.height * 4);
  stbi_image_free(data);
  return s;
}

// A point on `object` at `fx` of its width, half-way down; the buttons' faces are sampled beside their
// labels.
glm::ivec3 CenterOf(const Shot& s, engine::GameObject* object, float fx = 0.08f) {
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return s.At(static_cast<int>(r.x + r.w * fx), static_cast<int>(r.y + r.h / 2));
}

bool Yellow(glm::ivec3 c) {
  return c.x > 200 && c.y > 170 && c.z < 120;
}
bool Green(glm::ivec3 c) {
  return c.y > c.x + 20 && c.y > c.z + 20;
}

struct Language {
  const char* tag;
  platform::SystemLanguage id;
  const char* raceLabel;
};

class WatchScreenshots : public ::testing::TestWithParam<Language> {};

// The watch screen drawn by the GL renderer, with the chase camera and then the free camera turned to look
// down on the run: the course under the open middle, the chosen camera and speed lit yellow, the
// scrubber's yellow fill up to the clock, the labels in the player's language.
TEST_P(WatchScreenshots, ChaseAndFreeCamera) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const Language& lang = GetParam();
  RankingWorld w(true, 1280, 720);
  GamePlayerPrefs::SetLanauge(lang.id);
  const int64_t fastest = w.SeedRuns("0001", 5);
  const auto run = mowrace::test::SeedWatchRun(w, fastest + 1, 60010);
  game::RankingView* ranking = w.OpenRanking(1);
  ASSERT_NE(ranking, nullptr);
  auto scene = mowrace::test::OpenWatch(w, mowrace::test::RowOf(ranking, fastest + 1));
  ASSERT_NE(scene, nullptr);
  game::WatchView* view = scene->watchView.get();
  EXPECT_EQ(view->raceButton->gameObject()
                ->transform()
                .Find("Text")
                ->gameObject()
                ->GetComponent<game::UIText>()
                ->text(),
            lang.raceLabel);
  scene->playback.SetPaused(true);
  scene->Seek(scene->playback.duration() * 0.5f);  // half-way

  Shot chase = Take(w, std::string("watch_chase_") + lang.tag + ".png");
  ASSERT_GT(chase.width, 0);
  EXPECT_TRUE(Yellow(CenterOf(chase, view->chaseButton->gameObject())));
  EXPECT_TRUE(Green(CenterOf(chase, view->orbitButton->gameObject())));
  EXPECT_TRUE(Yellow(CenterOf(chase, view->speedButtons[1]->gameObject())));
  // Half-way along, the scrubber is filled up to its handle on the left and plain on the right.
  EXPECT_TRUE(Yellow(CenterOf(chase, view->scrubber->gameObject(), 0.25f)));
  EXPECT_FALSE(Yellow(CenterOf(chase, view->scrubber->gameObject(), 0.8f)));
  // The course fills the open middle of the screen: grass, not the clear colour.
  const glm::vec3 middle = chase.Mean(chase.width / 2 - 200, chase.height / 2 - 80, 400, 160);
  EXPECT_GT(middle.y, middle.z + 10.0f) << glm::to_string(middle);

  scene->SetCameraMode(WatchScene::CameraMode::Orbit);
  scene->Orbit(0.0f, 60.0f);  // up to look straight down
  scene->Zoom(2.5f);
  Shot orbit = Take(w, std::string("watch_orbit_") + lang.tag + ".png");
  ASSERT_GT(orbit.width, 0);
  EXPECT_TRUE(Yellow(CenterOf(orbit, view->orbitButton->gameObject())));
  EXPECT_TRUE(Green(CenterOf(orbit, view->chaseButton->gameObject())));
  const glm::vec3 seen = orbit.Mean(orbit.width / 2 - 200, orbit.height / 2 - 80, 400, 160);
  EXPECT_GT(seen.y, seen.z + 10.0f) << glm::to_string(seen);
  // The view really moved: the middle of the picture is not the chase view's.
  EXPECT_GT(glm::length(seen - middle), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, WatchScreenshots,
    ::testing::Values(Language{"en", platform::SystemLanguage::English, "Race this ghost"},
                      Language{"ja", platform::SystemLanguage::Japanese, "このゴーストと勝負"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

}  // namespace

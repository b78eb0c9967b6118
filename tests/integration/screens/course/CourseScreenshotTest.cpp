#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseView.h"
#include "game/screens/course/MissionPanel.h"
#include "game/screens/course/SelectView.h"
#include "game/services/Utility.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/course/CourseWorld.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::CourseWorld;

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* At(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  if (const char* dir = std::getenv("MOWRACE_BUILD_DIR")) return dir;
  return mowrace::test::MakeTempDir("courseshots");
}

Shot Shoot(CourseWorld& world, const std::string& name) {
  const std::filesystem::path path = ShotDir() / name;
  EXPECT_TRUE(world.runtime().Screenshot(path.string())) << path;
  Shot shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
  EXPECT_NE(data, nullptr) << path;
  if (data == nullptr) return {};
  shot.pixels.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
  stbi_image_free(data);
  return shot;
}

// Pixels in a box given in fractions of the frame (origin top left) that pass `test`.
template <typename Test>
int Count(const Shot& s, float x0, float y0, float x1, float y1, Test test) {
  int n = 0;
  for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y)
    for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x)
      if (test(s.At(x, y))) ++n;
  return n;
}

bool Cream(const unsigned char* p) {
  return p[0] > 235 && p[1] > 225 && p[2] > 200 && p[2] < 245;
}

struct ShotCase {
  const char* name;
  platform::SystemLanguage language;
  int width, height;
};

class CourseScreenshotTest : public ::testing::TestWithParam<ShotCase> {};

// The carousel on its first course and, one press of the left arrow later, on the last one (a Gold
// course with the longest name): the card stands in the middle in cream, and its picture changes with
// the course.
TEST_P(CourseScreenshotTest, CarouselOnTwoCourses) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  const ShotCase& c = GetParam();
  game::Utility::courseData = nullptr;
  CourseWorld world(CourseWorld::Options{.windowed = true, .width = c.width, .height = c.height});
  game::GamePlayerPrefs::SetLanauge(c.language);
  game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey("0001"), 71.25f);
  game::GamePlayerPrefs::ClearMission(11);
  world.Boot();
  world.Frame(60);
  const Shot first = Shoot(world, std::string("course_") + c.name + "_1.png");
  world.Tap(world.select()->leftArrowButton->gameObject());
  world.Frame(60);
  ASSERT_TRUE(world.view()->courseInfoPanel->hardMark->gameObject()->activeSelf());
  const Shot second = Shoot(world, std::string("course_") + c.name + "_2.png");
  ASSERT_GT(first.width, 0);
  ASSERT_EQ(first.width, second.width);

  // The card's cream covers much of the middle band of the screen.
  const int box = static_cast<int>(0.6f * first.width * 0.3f * first.height);
  EXPECT_GT(Count(first, 0.2f, 0.3f, 0.8f, 0.6f, Cream), box / 5);
  // Where the picture sits (the card's left half), the two courses look different.
  int differing = 0;
  for (int y = static_cast<int>(0.3f * first.height); y < static_cast<int>(0.6f * first.height); ++y)
    for (int x = static_cast<int>(0.15f * first.width); x < static_cast<int>(0.5f * first.width); ++x) {
      const unsigned char* a = first.At(x, y);
      const unsigned char* b = second.At(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++differing;
    }
  EXPECT_GT(differing, first.width * first.height / 100);
  game::Utility::courseData = nullptr;
}

bool GoldTone(const unsigned char* p) {
  return p[0] > 210 && p[1] > 150 && p[1] < 225 && p[2] < 110;
}
bool SilverTone(const unsigned char* p) {
  return p[0] > 170 && p[2] > 190 && p[2] >= p[0] && std::abs(p[0] - p[1]) < 30;
}
bool BronzeTone(const unsigned char* p) {
  return p[0] > 170 && p[1] > 90 && p[1] < 170 && p[2] < 120 && p[0] - p[2] > 80;
}

// Pixels of the element `object` as laid out now that pass `test`, and its area.
template <typename Test>
std::pair<int, int> CountOn(const Shot& s, engine::GameObject* object, Test test) {
  const engine::PixelRect r = object->GetComponent<engine::RectTransform>()->screenRect();
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(s.height, static_cast<int>(r.y + r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(s.width, static_cast<int>(r.x + r.w)); ++x)
      if (test(s.At(x, y))) ++n;
  return {n, static_cast<int>(r.w * r.h)};
}

// Course 1 with a best time of 70 s (missions at 77, 71 and 67 s, the first two cleared): a silver
// medal stands beside the best time, the mission rows carry bronze, silver and gold medals (the gold
// one faint), and the profile opened from the menu shows the three medals with their counts.
TEST_P(CourseScreenshotTest, MedalsOnTheCardAndInTheProfile) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  const ShotCase& c = GetParam();
  game::Utility::courseData = nullptr;
  CourseWorld world(CourseWorld::Options{.windowed = true, .width = c.width, .height = c.height});
  game::GamePlayerPrefs::SetLanauge(c.language);
  game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey("0001"), 70.0f);
  game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey("0007"), 110.0f);
  game::GamePlayerPrefs::ClearMission(11);
  game::GamePlayerPrefs::ClearMission(12);
  world.Boot();
  world.Frame(60);
  const Shot card = Shoot(world, std::string("course_medals_") + c.name + ".png");
  game::CourseInfoPanel& panel = *world.view()->courseInfoPanel;
  const auto [silver, area] = CountOn(card, panel.recordMedal->gameObject(), SilverTone);
  EXPECT_GT(silver, area / 6) << "the best time's silver medal";
  EXPECT_LT(CountOn(card, panel.recordMedal->gameObject(), GoldTone).first, area / 30);
  const std::vector<engine::Image*>& rows = panel.missionPanel->medalImageArray;
  ASSERT_EQ(rows.size(), 3u);
  const auto bronzeRow = CountOn(card, rows[0]->gameObject(), BronzeTone);
  EXPECT_GT(bronzeRow.first, bronzeRow.second / 8) << "the first row's bronze medal";
  const auto silverRow = CountOn(card, rows[1]->gameObject(), SilverTone);
  EXPECT_GT(silverRow.first, silverRow.second / 8) << "the second row's silver medal";
  // The gold row is faint: far fewer full gold pixels than a cleared medal of its size shows.
  const auto goldRow = CountOn(card, rows[2]->gameObject(), GoldTone);
  EXPECT_LT(goldRow.first, goldRow.second / 20) << "the uncleared gold medal is faint";

  world.Tap(game::GameSceneManager::Instance()->globalMenuView()->userInfoButton->gameObject());
  world.Frame(40);
  game::UIView* profile = game::UIViewManager::Instance().GetView(game::UIViewName::userInfoView);
  ASSERT_NE(profile, nullptr);
  const Shot shot = Shoot(world, std::string("profile_medals_") + c.name + ".png");
  auto at = [&](const char* path) { return profile->gameObject()->transform().Find(path)->gameObject(); };
  const auto gold = CountOn(shot, at("Panel/Medals/Gold/Icon"), GoldTone);
  const auto silverIcon = CountOn(shot, at("Panel/Medals/Silver/Icon"), SilverTone);
  const auto bronze = CountOn(shot, at("Panel/Medals/Bronze/Icon"), BronzeTone);
  EXPECT_GT(gold.first, gold.second / 6);
  EXPECT_GT(silverIcon.first, silverIcon.second / 6);
  EXPECT_GT(bronze.first, bronze.second / 6);
  // The counts' green figures: one gold (course 7) and one silver (course 1).
  const auto figures = CountOn(shot, at("Panel/Medals/Gold/Count"), [](const unsigned char* p) {
    return p[1] > p[0] + 40 && p[1] > p[2] + 40 && p[1] < 160;
  });
  EXPECT_GT(figures.first, 60);
  game::Utility::courseData = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Course, CourseScreenshotTest,
                         ::testing::Values(ShotCase{"en_16x9", platform::SystemLanguage::English, 1280, 720},
                                           ShotCase{"ja_16x9", platform::SystemLanguage::Japanese, 1280, 720},
                                           ShotCase{"en_4x3", platform::SystemLanguage::English, 1024, 768},
                                           ShotCase{"ja_4x3", platform::SystemLanguage::Japanese, 1024, 768}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/CustomButton.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/course/CourseInfoPanel.h"
#include "game/screens/course/CourseView.h"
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

INSTANTIATE_TEST_SUITE_P(Course, CourseScreenshotTest,
                         ::testing::Values(ShotCase{"en_16x9", platform::SystemLanguage::English, 1280, 720},
                                           ShotCase{"ja_16x9", platform::SystemLanguage::Japanese, 1280, 720},
                                           ShotCase{"en_4x3", platform::SystemLanguage::English, 1024, 768},
                                           ShotCase{"ja_4x3", platform::SystemLanguage::Japanese, 1024, 768}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

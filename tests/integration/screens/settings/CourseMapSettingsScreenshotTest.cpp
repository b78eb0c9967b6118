#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/CourseMapSettings.h"
#include "game/screens/settings/SettingsView.h"
#include "tests/integration/screens/garage/GarageWorld.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

using game::GamePlayerPrefs;
using mowrace::test::GarageWorld;
using platform::SystemLanguage;
namespace shot = mowrace::test;

// The yellow of a lit choice's label inside `rect` (window pixels).
int YellowIn(const shot::Picture& picture, const engine::PixelRect& rect) {
  const shot::Band band{rect.x / static_cast<float>(picture.width),
                        rect.y / static_cast<float>(picture.height),
                        (rect.x + rect.w) / static_cast<float>(picture.width),
                        (rect.y + rect.h) / static_cast<float>(picture.height)};
  return shot::CountIn(picture, band, shot::HighlightYellow);
}

engine::PixelRect RectOf(const game::CustomButton* button) {
  return button->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
}

// The settings screen drawn in a window, in English and Japanese, 16:9, 4:3 and 2:3 portrait (all within
// the test display's 720 rows): the course
// map's choice stands in the upload row with its title, its lit On; a tap lights Off instead.
TEST(CourseMapSettingsScreenshot, TheChoiceStandsBesideTheUploadChoiceAndLightsTheStoredOne) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const struct {
    SystemLanguage language;
    int width, height;
    const char* tag;
  } shots[] = {{SystemLanguage::English, 1280, 720, "en"},
               {SystemLanguage::Japanese, 1280, 720, "ja"},
               {SystemLanguage::English, 960, 720, "en_4x3"},
               {SystemLanguage::Japanese, 480, 720, "ja_portrait"}};
  for (const auto& s : shots) {
    SCOPED_TRACE(s.tag);
    GarageWorld world({.windowed = true, .width = s.width, .height = s.height});
    GamePlayerPrefs::SetLanauge(s.language);
    auto* view = world.Open<game::SettingsView>("settingsView");
    ASSERT_NE(view, nullptr);
    view->Init(nullptr);
    world.Frame(10);
    game::CourseMapSettings& map = *view->courseMap;
    const engine::PixelRect title =
        map.title->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    const engine::PixelRect uploadOff = RectOf(view->upload->offButton);
    EXPECT_GT(title.x, uploadOff.x + uploadOff.w) << "right of the upload choice";
    EXPECT_NEAR(title.y + title.h / 2, uploadOff.y + uploadOff.h / 2, 2.0f) << "on the upload row";

    const std::string on = std::string("settings_course_map_on_") + s.tag + ".png";
    ASSERT_TRUE(world.Screenshot(on));
    auto picture = shot::LoadShot(on);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, s.width);
    ASSERT_EQ(picture->height, s.height);
    EXPECT_GT(YellowIn(*picture, RectOf(map.onButton)), 40) << "On is lit";
    EXPECT_EQ(YellowIn(*picture, RectOf(map.offButton)), 0);
    // The title's dark green letters on the row's cream.
    const float w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
    const shot::Band titleBand{title.x / w, title.y / h, (title.x + title.w) / w, (title.y + title.h) / h};
    const auto letter = [](const std::uint8_t* c) { return c[0] < 110 && c[1] < 120 && c[2] < 110; };
    EXPECT_GT(shot::CountIn(*picture, titleBand, letter), 60) << "no title";

    world.Tap(map.offButton);
    world.Frame(10);
    EXPECT_FALSE(GamePlayerPrefs::GetCourseMap());
    const std::string off = std::string("settings_course_map_off_") + s.tag + ".png";
    ASSERT_TRUE(world.Screenshot(off));
    picture = shot::LoadShot(off);
    ASSERT_TRUE(picture);
    EXPECT_EQ(YellowIn(*picture, RectOf(map.onButton)), 0);
    EXPECT_GT(YellowIn(*picture, RectOf(map.offButton)), 40) << "Off is lit";
  }
}

}  // namespace

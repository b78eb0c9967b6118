#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/CourseMapSettings.h"
#include "game/screens/settings/SettingsView.h"
#include "tests/integration/screens/garage/GarageWorld.h"

namespace {

using game::GamePlayerPrefs;
using mowrace::test::GarageWorld;

// The stored choice is lit (yellow, not pressable); the other is white and pressable.
void ExpectShown(const game::CourseMapSettings& map, bool on) {
  EXPECT_EQ(map.onButton->interactable, !on);
  EXPECT_EQ(map.offButton->interactable, on);
  EXPECT_EQ(map.onText->color, on ? game::ChoiceColors::ACTIVE_TEXT : game::ChoiceColors::OTHER_TEXT);
  EXPECT_EQ(map.offText->color, on ? game::ChoiceColors::OTHER_TEXT : game::ChoiceColors::ACTIVE_TEXT);
}

// The course map's choice shares the upload row: on for a new player, stored by a tap, and reached with the
// keys alone from the upload choice beside it and from the ghost choices above.
TEST(CourseMapSettingsTest, TheChoiceIsOnForANewPlayerStoredByATapAndReachedWithTheKeys) {
  GarageWorld world({});
  auto* view = world.Open<game::SettingsView>("settingsView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  game::CourseMapSettings& map = *view->courseMap;
  EXPECT_EQ(map.title->text(), game::Localize("settings_course_map_title"));
  EXPECT_EQ(map.onText->text(), game::Localize("settings_course_map_on"));
  EXPECT_FALSE(GamePlayerPrefs::HasKey(GamePlayerPrefs::KEY_COURSE_MAP));
  ExpectShown(map, true);

  world.Tap(map.offButton);
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_COURSE_MAP, -1), 0);
  EXPECT_FALSE(GamePlayerPrefs::GetCourseMap());
  ExpectShown(map, false);
  EXPECT_EQ(GamePlayerPrefs::GetUploadOption(), 1) << "the upload choice beside it is untouched";

  // Keys: from the upload choice's Off, → reaches the map's On (Off is the stored choice, not pressable),
  // and Enter turns the map on again.
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  ASSERT_NE(keys, nullptr);
  world.FrameSeconds(1.1f);
  keys->SetFocus(view->upload->offButton);
  world.Key(engine::KeyCode::RightArrow);
  EXPECT_EQ(keys->focused(), map.onButton);
  world.Key(engine::KeyCode::Return);
  EXPECT_TRUE(GamePlayerPrefs::GetCourseMap());
  ExpectShown(map, true);
  // From the ghost choices above, ↓ lands on the map's row too.
  world.FrameSeconds(1.1f);
  keys->SetFocus(view->timeAttack->topButton);
  world.Key(engine::KeyCode::DownArrow);
  EXPECT_EQ(keys->focused(), map.offButton);
  world.Key(engine::KeyCode::Return);
  EXPECT_FALSE(GamePlayerPrefs::GetCourseMap());
}

}  // namespace

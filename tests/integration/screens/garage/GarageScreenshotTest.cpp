#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/looks/MowerModel.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/garage/AttachItem.h"
#include "game/screens/garage/DressingPanel.h"
#include "game/screens/garage/DressingRoomView.h"
#include "game/screens/garage/TuningPanel.h"
#include "game/screens/garage/TuningView.h"
#include "game/screens/settings/LicenseView.h"
#include "game/screens/settings/MenuView.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/screens/settings/SettingsView.h"
#include "game/services/Utility.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/garage/GarageWorld.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

using game::GamePlayerPrefs;
using mowrace::test::GarageWorld;
using platform::SystemLanguage;
namespace shot = mowrace::test;
using shot::Band;

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

Pixels Load(const std::string& fileName) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  const std::string path = (std::filesystem::path(dir != nullptr ? dir : ".") / fileName).string();
  Pixels p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (data == nullptr) return {};
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

// Pixels of the tuning pips' red (USE_COLOR, 0.7 0 0).
int RedPips(const Pixels& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.At(x, y);
      n += (c[0] > 150 && c[0] < 200 && c[1] < 30 && c[2] < 30) ? 1 : 0;
    }
  return n;
}

const char* Suffix(SystemLanguage language) {
  return language == SystemLanguage::Japanese ? "ja" : "en";
}

// The screens drawn by the real GL renderer in a window, in English and Japanese, at 16:9 and 4:3;
// the PNGs are left in the build folder to be looked at.
TEST(GarageScreenshotTest, TheGarageAndMenuScreensInBothLanguages) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const struct {
    SystemLanguage language;
    int width, height;
  } shots[] = {{SystemLanguage::English, 1280, 720},
               {SystemLanguage::Japanese, 1280, 720},
               {SystemLanguage::English, 1024, 768}};
  for (const auto& shot : shots) {
    const std::string tag =
        std::string(Suffix(shot.language)) + (shot.width * 3 == shot.height * 4 ? "_4x3" : "");
    SCOPED_TRACE(tag);
    GarageWorld world({.windowed = true, .coins = 1250, .width = shot.width, .height = shot.height});
    GamePlayerPrefs::SetLanauge(shot.language);
    GamePlayerPrefs::Purchase(2);
    GamePlayerPrefs::Purchase(5);

    // The garage: a mower on the model view, lit, left of the dressing room's list.
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>();
    engine::Camera* camera = engine::FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    game::Utility::SetHomeCamera(camera);
    camera->backgroundColor = {0.62f, 0.83f, 0.93f, 1.0f};
    game::LawnMower* mower = world.OpenModelViewWithMower();
    ASSERT_NE(mower, nullptr);
    mower->transform().setPosition({-2.6f, -0.6f, -3.0f});
    mower->transform().setEulerAngles({0.0f, 145.0f, 0.0f});
    mower->transform().setLocalScale(glm::vec3(1.6f));

    auto* dressing = world.Open<game::DressingRoomView>("dressingRoomView");
    ASSERT_NE(dressing, nullptr);
    dressing->Init(nullptr);
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_dressing_bare_" + tag + ".png"));
    for (game::AttachItem* item : dressing->dressingPanel->attachItemList)
      if (item->AttachmentId() == 2) world.Tap(item->button);
    world.Frame(10);
    ASSERT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 2);
    ASSERT_TRUE(world.Screenshot("garage_dressing_" + tag + ".png"));
    {
      // The cone shows on the mower: the left of the picture changed, the list beside it did not move.
      const Pixels bare = Load("garage_dressing_bare_" + tag + ".png");
      const Pixels fitted = Load("garage_dressing_" + tag + ".png");
      ASSERT_EQ(bare.width, fitted.width);
      int changed = 0;
      for (int y = 0; y < bare.height; ++y)
        for (int x = 0; x < bare.width / 3; ++x)
          changed += std::abs(bare.At(x, y)[0] - fitted.At(x, y)[0]) +
                         std::abs(bare.At(x, y)[2] - fitted.At(x, y)[2]) >
                     60;
      EXPECT_GT(changed, 300) << "the fitted attachment is not seen on the garage mower";
    }
    game::UIViewManager::Instance().RemoveView(dressing);

    auto* tuning = world.Open<game::TuningView>("tuningView");
    ASSERT_NE(tuning, nullptr);
    tuning->Init(nullptr);
    world.Frame();
    world.Tap(tuning->accelPanel->plusButton);
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_tuning_" + tag + ".png"));
    // Speed 1, steering 3 and acceleration 1: five red pips.
    EXPECT_GT(RedPips(Load("garage_tuning_" + tag + ".png")), 5 * 600);
    game::UIViewManager::Instance().RemoveView(tuning);

    auto* menu = world.Open<game::MenuView>("menuView");
    ASSERT_NE(menu, nullptr);
    menu->Init(nullptr);
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_menu_" + tag + ".png"));
    {
      // The menu panel in the middle with a label on each of its four buttons, the garage beside it.
      const auto picture = shot::LoadShot("garage_menu_" + tag + ".png");
      ASSERT_TRUE(picture);
      for (float row : {0.26f, 0.39f, 0.52f, 0.65f})
        EXPECT_GT(shot::CountIn(*picture, {0.47f, row - 0.03f, 0.57f, row + 0.03f}, shot::DarkText), 400)
            << "no label on the menu button at " << row;
      EXPECT_GT(shot::FractionIn(*picture, {0.45f, 0.72f, 0.55f, 0.78f}, shot::PanelCream), 0.95);
      EXPECT_EQ(shot::FractionIn(*picture, {0.0f, 0.0f, 0.05f, 1.0f}, shot::PanelCream), 0.0);
    }

    world.Tap(menu->settingsButton);
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_settings_" + tag + ".png"));
    {
      // The settings panel over the dimmed menu: its green header with the title, and the current
      // ghost and upload choices lit in yellow on their rows.
      const auto picture = shot::LoadShot("garage_settings_" + tag + ".png");
      ASSERT_TRUE(picture);
      EXPECT_LT(shot::MeanLuminance(*picture, {0.0f, 0.0f, 1.0f, 0.03f}), 60.0)
          << "the screen behind is not dimmed";
      EXPECT_GT(shot::FractionIn(*picture, {0.1f, 0.2f, 0.3f, 0.26f}, shot::Green), 0.95);
      EXPECT_GT(shot::CountIn(*picture, {0.42f, 0.19f, 0.58f, 0.26f}, shot::LightText), 500);
      EXPECT_GT(shot::CountIn(*picture, {0.2f, 0.5f, 0.8f, 0.6f}, shot::HighlightYellow), 100)
          << "ghost choice";
      EXPECT_GT(shot::CountIn(*picture, {0.2f, 0.66f, 0.8f, 0.76f}, shot::HighlightYellow), 100)
          << "upload choice";
    }
    game::UIViewManager::Instance().RemoveView(game::UIViewManager::Instance().GetView("settingsView"));

    world.FrameSeconds(1.1f);
    world.Tap(menu->messageSettingsButton);
    auto* messages = dynamic_cast<game::MessageSettingView*>(
        game::UIViewManager::Instance().GetView("messageSettingView"));
    ASSERT_NE(messages, nullptr);
    messages->startMessageInput->setText("<b>Catch me!</b> 追いつける？");
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_messages_" + tag + ".png"));
    {
      // The typed message stands in the second field, as plain text; the other two show only their
      // light placeholder.
      const auto picture = shot::LoadShot("garage_messages_" + tag + ".png");
      ASSERT_TRUE(picture);
      EXPECT_GT(shot::CountIn(*picture, {0.31f, 0.44f, 0.77f, 0.50f}, shot::Ink), 300);
      EXPECT_LT(shot::CountIn(*picture, {0.31f, 0.29f, 0.77f, 0.35f}, shot::Ink), 20);
      EXPECT_LT(shot::CountIn(*picture, {0.31f, 0.61f, 0.77f, 0.66f}, shot::Ink), 20);
    }
    game::UIViewManager::Instance().RemoveView(messages);

    world.FrameSeconds(1.1f);
    world.Tap(menu->licenseButton);
    world.Frame(10);
    ASSERT_TRUE(world.Screenshot("garage_license_" + tag + ".png"));
    {
      // The licence text fills the panel over the dimmed screen.
      const auto picture = shot::LoadShot("garage_license_" + tag + ".png");
      ASSERT_TRUE(picture);
      EXPECT_GT(shot::FractionIn(*picture, {0.15f, 0.25f, 0.85f, 0.75f}, shot::PanelCream), 0.8);
      EXPECT_GT(shot::CountIn(*picture, {0.15f, 0.25f, 0.85f, 0.75f}, shot::DarkText), 3000);
      EXPECT_LT(shot::MeanLuminance(*picture, {0.0f, 0.0f, 1.0f, 0.03f}), 60.0);
    }
  }
}

// The dressing room opened from the real home screen's global menu, with the attachment fitted on the
// mower of the home screen's own turntable.
TEST(GarageScreenshotTest, TheDressingRoomOverTheRealGarage) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Japanese}) {
    SCOPED_TRACE(Suffix(language));
    GarageWorld world({.windowed = true, .coins = 1250, .standInModelView = false});
    GamePlayerPrefs::SetLanauge(language);
    GamePlayerPrefs::Purchase(8);
    // The upload question of a new player is answered already.
    GamePlayerPrefs::SetUploadOption(1);
    std::shared_ptr<game::BaseScene> home = game::SceneFactory::Create(game::SceneType::Home);
    ASSERT_NE(home, nullptr);
    game::GameSceneManager::Instance()->ChangeScene(home, false);
    world.FrameSeconds(2.0f);
    game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
    ASSERT_NE(menu, nullptr);
    // The language was set behind the menu bar's back, after it was made.
    menu->UpdateText();
    ASSERT_TRUE(menu->dressButton->gameObject()->activeInHierarchy());
    world.Tap(menu->dressButton);
    world.Frame(5);
    auto* dressing =
        dynamic_cast<game::DressingRoomView*>(game::UIViewManager::Instance().GetView("dressingRoomView"));
    ASSERT_NE(dressing, nullptr) << "the global menu opens the dressing room";
    game::LawnMower* mower = game::DressingPanel::GarageMower();
    ASSERT_NE(mower, nullptr) << "the home screen's turntable mower";
    // The crown is in the third row: scrolled into view by the list itself, fitted through its button.
    for (game::AttachItem* item : dressing->dressingPanel->attachItemList)
      if (item->AttachmentId() == 8) item->button->onClickAction->OnAction(true);
    world.Frame(30);
    ASSERT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 8);
    game::MowerModel* model = game::MowerRig::Of(*mower)->mowerModel.get();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->attachment.get(), nullptr);
    EXPECT_EQ(model->attachment->name(), "Crown");
    ASSERT_TRUE(world.Screenshot(std::string("garage_home_dressing_") + Suffix(language) + ".png"));

    // The next race: the player's mower wears the crown.
    game::RaceData data;
    data.trackSceneName = "Track0001";
    auto race = std::make_shared<game::RaceScene>();
    race->Setup(data);
    game::GameSceneManager::Instance()->ChangeScene(race, false);
    world.FrameSeconds(3.0f);
    game::LawnMower* racer = engine::FindObjectOfType<game::LawnMower>();
    ASSERT_NE(racer, nullptr);
    game::MowerModel* racerModel = game::MowerRig::Of(*racer)->mowerModel.get();
    ASSERT_TRUE(racerModel != nullptr && racerModel->attachment.get() != nullptr);
    EXPECT_EQ(racerModel->attachment->name(), "Crown");
    ASSERT_TRUE(world.Screenshot(std::string("garage_race_crown_") + Suffix(language) + ".png"));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/SceneFactory.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/race/RaceScene.h"
#include "game/screens/ranking/UserSearchView.h"
#include "game/screens/settings/LicenseView.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/screens/settings/SettingsView.h"
#include "game/screens/vs/VsRankingView.h"
#include "game/services/Utility.h"
#include "tests/integration/screens/fit/LayoutAudit.h"
#include "tests/integration/screens/home/HomeHarness.h"

namespace mowrace::test {
namespace {

// The window shapes a player's screen may have, from a phone held upright to an ultra-wide monitor, and
// the square window where the narrow layouts take over.
struct Shape {
  const char* name;
  int width, height;
};
const Shape kShapes[] = {
    {"Portrait9x16", 720, 1280}, {"Portrait3x4", 768, 1024},    {"Square", 900, 900},
    {"Landscape4x3", 1024, 768}, {"Landscape16x10", 1280, 800}, {"Landscape16x9", 1280, 720},
    {"Wide21x9", 2560, 1080},
};

using game::UIViewManager;
using game::UIViewName;

const game::CourseData& FirstCourse() {
  const game::CourseData* course = game::DataManager::Instance().courseDataTable.GetByCourseId(1);
  if (course == nullptr) throw std::runtime_error("the course table has no course 1");
  return *course;
}

template <typename Screen>
Screen* Open(const char* name) {
  game::UIView* view = UIViewManager::Instance().AddView(name, true);
  auto* screen = dynamic_cast<Screen*>(view);
  if (screen == nullptr) throw std::runtime_error(std::string(name) + " did not open as its screen");
  return screen;
}

// Each view the game opens over the garage, opened the way the game opens it. The first start's name
// entry (over the title) and the result (after a race) are opened where the garage's menu is hidden.
struct Dialog {
  const char* view;
  std::function<void()> open;
  bool withoutMenu = false;
};
std::vector<Dialog> Dialogs() {
  return {
      {UIViewName::tuningView, [] { Open<game::IClosableScreen>(UIViewName::tuningView)->Init([] {}); }},
      {UIViewName::dressingRoomView,
       [] { Open<game::IClosableScreen>(UIViewName::dressingRoomView)->Init([] {}); }},
      {UIViewName::menuView, [] { Open<game::IClosableScreen>(UIViewName::menuView)->Init([] {}); }},
      {UIViewName::settingsView, [] { Open<game::SettingsView>(UIViewName::settingsView)->Init([] {}); }},
      {UIViewName::messageSettingView,
       [] { Open<game::MessageSettingView>(UIViewName::messageSettingView)->Init([] {}); }},
      {UIViewName::languageSettingsView,
       [] {
         Open<game::ILanguageScreen>(UIViewName::languageSettingsView)
             ->Init(
                 "en", [] {}, [] {});
       }},
      {game::LicenseView::VIEW_NAME,
       [] { Open<game::LicenseView>(game::LicenseView::VIEW_NAME)->Init([] {}); }},
      {UIViewName::userInfoView,
       [] { Open<game::IUserInfoScreen>(UIViewName::userInfoView)->InitForSelf(); }},
      {UIViewName::rankingView,
       [] { Open<game::ICourseRankingScreen>(UIViewName::rankingView)->Init(FirstCourse(), [] {}); }},
      {UIViewName::userSearchView,
       [] { Open<game::UserSearchView>(UIViewName::userSearchView)->Init(1, [] {}); }},
      {UIViewName::eventView,
       [] { Open<game::IEventScreen>(UIViewName::eventView)->Init(FirstCourse(), [] {}); }},
      {UIViewName::vsRankingView, [] { Open<game::VsRankingView>(UIViewName::vsRankingView)->Init([] {}); }},
      {UIViewName::registerView,
       [] { Open<game::IRegisterScreen>(UIViewName::registerView)->Init([](int) {}); }, true},
      {UIViewName::tipsView,
       [] {
         std::vector<game::TipsData> pages;
         for (const game::TipsData* page :
              game::DataManager::Instance().tipsDataTable.GetByGroupId(game::TipsGroup::Tips_0001))
           pages.push_back(*page);
         Open<game::ITipsScreen>(UIViewName::tipsView)->Init(std::move(pages), [] {});
       }},
      {UIViewName::resultView,
       [] { Open<game::IRaceResultScreen>(UIViewName::resultView)->Init(123456, FirstCourse(), [] {}); },
       true},
      {"popupView (yes/no)",
       [] {
         auto* popup = Open<game::PopupView>(UIViewName::popupView);
         popup->Init(
             "Upload your records?", "Your times and ghosts go to the game server so others can race them.",
             [] {}, [] {});
         popup->SetYesNo();
       }},
      {"popupView (ok)",
       [] {
         auto* popup = Open<game::PopupView>(UIViewName::popupView);
         popup->Init(
             "No connection", "The game server could not be reached.", [] {}, nullptr);
         popup->SetOk();
       }},
  };
}

class ScreenFit : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<HomeHarness>(false, GetParam().width, GetParam().height);
    harness_->Boot();
  }

  // Lets the screen settle (pop-ins, fades, the first layout) and audits it.
  void Audit(const std::string& screen) {
    harness_->Frames(90);
    for (const std::string& problem : LayoutAudit::OfScreen(screen).problems) problems_.push_back(problem);
  }

  void ChangeScene(std::shared_ptr<game::BaseScene> scene) {
    game::GameSceneManager* manager = game::GameSceneManager::Instance();
    manager->ChangeScene(std::move(scene), false);
    harness_->RunUntil([manager] { return manager->ready(); }, 600);
  }

  // Answers the questions the game put up (no where it asks, else OK) and closes the first start's
  // pages, so the next screen is audited on its own.
  void CloseDialogs() {
    for (int round = 0; round < 8; ++round) {
      bool pressed = false;
      std::vector<engine::Canvas*> canvases;
      engine::Canvas::CollectLive(canvases);
      for (engine::Canvas* canvas : canvases)
        if (auto* popup = canvas->gameObject()->GetComponent<game::PopupView>()) {
          game::CustomButton* answer =
              popup->noButton->gameObject()->activeInHierarchy() ? popup->noButton : popup->yesButton;
          if (answer->onClickAction) answer->onClickAction->OnAction(true);
          pressed = true;
        }
      for (const char* name :
           {UIViewName::tipsView, UIViewName::registerView, UIViewName::languageSettingsView})
        if (game::UIView* open = UIViewManager::Instance().GetView(name)) {
          UIViewManager::Instance().RemoveView(open);
          pressed = true;
        }
      if (!pressed) return;
      harness_->Frames(30);
    }
  }

  std::unique_ptr<HomeHarness> harness_;
  std::vector<std::string> problems_;
};

// Every screen of the game at every window shape: no two controls on top of each other, every control
// inside the safe area, every label inside its box.
TEST_P(ScreenFit, EveryScreenFitsTheWindow) {
  // Whatever the first start puts over the garage (a question, the tips) is audited as it comes.
  Audit("home as entered");
  CloseDialogs();
  Audit("home");

  for (const Dialog& dialog : Dialogs()) {
    if (dialog.withoutMenu) harness_->menu()->Hide();
    dialog.open();
    Audit(dialog.view);
    if (dialog.withoutMenu) harness_->menu()->Show();
    UIViewManager& views = UIViewManager::Instance();
    const std::string name = std::string(dialog.view).substr(0, std::string(dialog.view).find(' '));
    if (game::UIView* open = views.GetView(name)) views.RemoveView(open);
    CloseDialogs();
    harness_->Frames(2);
  }

  ChangeScene(game::SceneFactory::Create(game::SceneType::Course));
  Audit("course list");
  CloseDialogs();

  ChangeScene(game::SceneFactory::Create(game::SceneType::VSRoom));
  Audit("online lobby");
  CloseDialogs();

  auto race = std::make_shared<game::RaceScene>();
  game::RaceData data;
  data.trackSceneName = "Track0001";
  race->Setup(data);
  game::Utility::courseData = race->raceData.courseData;
  ChangeScene(race);
  Audit("race");
  race->Pause();
  Audit("race paused");

  ChangeScene(game::SceneFactory::Create(game::SceneType::Title));
  Audit("title");

  std::string report;
  for (const std::string& problem : problems_) report += "\n  " + problem;
  EXPECT_TRUE(problems_.empty()) << GetParam().name << " " << GetParam().width << "x" << GetParam().height
                                 << ": " << problems_.size() << " problems" << report;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFit, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mowrace::test

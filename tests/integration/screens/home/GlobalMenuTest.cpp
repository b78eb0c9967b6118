#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/home/HomeScene.h"
#include "game/services/AchievementsView.h"
#include "game/services/AuthUtility.h"
#include "tests/integration/screens/home/HomeHarness.h"

namespace {

using game::CustomButton;
using game::GlobalMenuView;
using mowrace::test::HomeHarness;

bool Shown(const CustomButton* b) {
  return b->gameObject()->activeSelf();
}

// A scene that only stands for one another developer builds, so the menu has somewhere to go.
class StandInScene : public game::BaseScene {
 public:
  explicit StandInScene(game::SceneType type) : BaseScene(type) {}
};

struct Booted {
  HomeHarness h;
  Booted() {
    // Signed in is remembered for the process; each test's games service starts signed out and is
    // only signed in by a boot that does not find the flag already up.
    game::AuthUtility::authFlag = false;
    h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
  }
  ~Booted() {
    // The other kinds are another test's business.
    game::SceneFactory::Clear();
    game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<game::HomeScene>(); });
  }
  GlobalMenuView& menu() { return *h.menu(); }
};

TEST(GlobalMenuTest, ModesShowTheirButtonsAndOnlyThoseWhoseScreensExist) {
  Booted b;
  GlobalMenuView& m = b.menu();
  auto shown = [&m] {
    std::map<std::string, bool> s;
    const std::vector<std::pair<const char*, CustomButton*>> buttons = {
        {"dress", m.dressButton},       {"tuning", m.tuningButton}, {"garage", m.garageButton},
        {"vsMatch", m.vsMatchButton},   {"course", m.courseButton}, {"back", m.backButton},
        {"playGame", m.playGameButton}, {"event", m.eventButton},   {"menu", m.menuButton}};
    for (const auto& [name, button] : buttons)
      if (Shown(button)) s[name] = true;
    return s;
  };
  using Set = std::map<std::string, bool>;
  // Only the screens this build has: no match room or event screen yet.
  Set expected{{"playGame", true}, {"dress", true}, {"tuning", true}, {"menu", true}};
  if (game::SceneFactory::Has(game::SceneType::Course)) expected["course"] = true;
  if (game::SceneFactory::Has(game::SceneType::VSRoom)) expected["vsMatch"] = true;
  EXPECT_EQ(shown(), expected);

  game::SceneFactory::Register(game::SceneType::Course,
                               [] { return std::make_shared<StandInScene>(game::SceneType::Course); });
  game::SceneFactory::Register(game::SceneType::VSRoom,
                               [] { return std::make_shared<StandInScene>(game::SceneType::VSRoom); });
  m.SetGarageMode();
  EXPECT_EQ(shown(), (Set{{"vsMatch", true},
                          {"course", true},
                          {"playGame", true},
                          {"dress", true},
                          {"tuning", true},
                          {"menu", true}}));

  int backs = 0;
  m.SetCourseMode([&backs] { ++backs; });
  EXPECT_EQ(shown(), (Set{{"back", true}, {"menu", true}}));
  m.SetVSRoomMode([&backs] { backs += 10; });
  EXPECT_EQ(shown(), (Set{{"back", true}, {"menu", true}}));
  // The name plate and the coins stay whatever the mode.
  EXPECT_TRUE(m.userInfoButton->gameObject()->activeInHierarchy());
  EXPECT_TRUE(m.coinInfo->gameObject()->activeInHierarchy());
  b.h.Tap(m.backButton->gameObject());
  EXPECT_EQ(backs, 10);

  // Back in the garage, the course button moves to the course scene.
  m.SetGarageMode();
  b.h.Frames(70);
  b.h.Tap(m.courseButton->gameObject());
  EXPECT_TRUE(b.h.RunUntil(
      [] {
        auto current = game::GameSceneManager::Instance()->currentScene;
        return current && current->sceneType == game::SceneType::Course;
      },
      120));
}

// Every control of the bar at once (as when all the screens exist), at the window shapes players use:
// none covers another and all stay on screen.
TEST(GlobalMenuTest, EveryButtonFitsWithoutOverlapAtEachWindowShape) {
  struct Shape {
    int width, height;
  };
  for (Shape shape :
       {Shape{1280, 720}, Shape{1024, 768}, Shape{1280, 800}, Shape{1080, 720}, Shape{2340, 1080}}) {
    HomeHarness h(false, shape.width, shape.height);
    h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
    GlobalMenuView& m = *h.menu();
    game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::Japanese);
    game::GamePlayerPrefs::SetUserName("MowKing");
    m.UpdateText();
    m.UpdateName();
    const std::vector<std::pair<const char*, engine::GameObject*>> parts = {
        {"dress", m.dressButton->gameObject()},       {"tuning", m.tuningButton->gameObject()},
        {"vsMatch", m.vsMatchButton->gameObject()},   {"course", m.courseButton->gameObject()},
        {"event", m.eventButton->gameObject()},       {"menu", m.menuButton->gameObject()},
        {"playGame", m.playGameButton->gameObject()}, {"name", m.userInfo->gameObject()},
        {"coins", m.coinInfo->gameObject()}};
    for (const auto& part : parts) part.second->SetActive(true);
    h.Frames(2);
    std::vector<engine::PixelRect> rects;
    for (const auto& [name, object] : parts) {
      const engine::PixelRect r = object->GetComponent<engine::RectTransform>()->screenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= shape.width && r.y + r.h <= shape.height)
          << name << " at " << shape.width << "x" << shape.height;
      rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const engine::PixelRect o = rects[i].Intersect(rects[j]);
        EXPECT_TRUE(o.w <= 0 || o.h <= 0)
            << parts[i].first << " covers " << parts[j].first << " at " << shape.width << "x" << shape.height;
      }
  }
}

TEST(GlobalMenuTest, OnlyViewsWithALayoutAndKnownClassesCanOpen) {
  Booted b;
  struct Case {
    const char* view;
    bool open;
  };
  for (Case c : {Case{"popupView", true}, Case{"modelView", true}, Case{"backgroundView", true},
                 Case{"tuningView", true}, Case{"dressingRoomView", true}, Case{"menuView", true},
                 Case{"eventView", true}, Case{"../Views/popupView", false}})
    EXPECT_EQ(GlobalMenuView::CanOpen(c.view), c.open) << c.view;
  // The profile is not there to open, so the name plate shows the name but takes no press.
  EXPECT_EQ(b.menu().userInfoButton->interactable, GlobalMenuView::CanOpen("userInfoView"));
}

TEST(GlobalMenuTest, LabelsFollowTheLanguage) {
  Booted b;
  GlobalMenuView& m = b.menu();
  const std::vector<std::pair<game::UIText*, const char*>> labels = {
      {m.dressButtonText, "dress_button"},        {m.tuningButtonText, "overhaul_button"},
      {m.garageButtonText, "garage_button"},      {m.vsMatchButtonText, "match_up_button"},
      {m.courseButtonText, "time_attack_button"}, {m.backButtonText, "back_button"},
      {m.menuButtonText, "menu_button"},          {m.eventButtonText, "event_button"}};
  for (auto language : {platform::SystemLanguage::Japanese, platform::SystemLanguage::English}) {
    game::GamePlayerPrefs::SetLanauge(language);
    m.UpdateText();
    for (const auto& [label, key] : labels) {
      EXPECT_EQ(label->text(), game::Localize(key)) << key;
      EXPECT_NE(label->text(), key);
    }
  }
  game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::Japanese);
  m.UpdateText();
  EXPECT_EQ(m.courseButtonText->text(), "タイムアタック");
}

TEST(GlobalMenuTest, TheNamePlateIsAsWideAsTheNameNeeds) {
  Booted b;
  GlobalMenuView& m = b.menu();
  ASSERT_EQ(m.userName->fontSize, 36.0f);
  struct Case {
    const char* name;
    float width;
  };
  for (Case c : {Case{"Bob", 360}, Case{"MowKing123", 472}, Case{"", 360}, Case{"芝刈り名人", 360},
                 Case{"芝刈り名人の田中さん", 472}, Case{"ABCDEFGHIJKLMNOP", 688}}) {
    game::GamePlayerPrefs::SetUserName(c.name);
    m.UpdateName();
    EXPECT_EQ(m.userName->text(), c.name);
    EXPECT_FLOAT_EQ(m.userInfo->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x, c.width)
        << c.name;
  }
  // A name is shown as typed, markup and all.
  game::GamePlayerPrefs::SetUserName("<b>Mow</b>");
  m.UpdateName();
  EXPECT_NE(m.userName->text(), "<b>Mow</b>");
  EXPECT_EQ(GlobalMenuView::NamePlateWidth(3, 36), 360);
  EXPECT_EQ(GlobalMenuView::NamePlateWidth(10, 36), 472);
}

TEST(GlobalMenuTest, CoinsReadWithThousandsSeparators) {
  Booted b;
  GlobalMenuView& m = b.menu();
  struct Case {
    int coins;
    const char* shown;
  };
  for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{20480, "20,480"},
                 Case{1234567, "1,234,567"}}) {
    game::GamePlayerPrefs::SetCoin(c.coins);
    m.UpdateCoin();
    EXPECT_EQ(m.coinValue->text(), c.shown);
  }
  EXPECT_EQ(GlobalMenuView::FormatCoin(-1234), "-1,234");
}

TEST(GlobalMenuTest, TheAchievementsButtonFollowsSignInAtTheNextModeChange) {
  Booted b;
  GlobalMenuView& m = b.menu();
  // The local games service signed the player in at start.
  ASSERT_TRUE(game::AuthUtility::AuthFlag());
  EXPECT_TRUE(m.playGameButton->interactable);
  EXPECT_TRUE(m.playGameOn->activeSelf());
  EXPECT_FALSE(m.playGameOff->activeSelf());
  b.h.Tap(m.playGameButton->gameObject());
  ASSERT_NE(game::AchievementsView::Current(), nullptr) << "the trophy opened the achievements";
  engine::Destroy(game::AchievementsView::Current()->gameObject());
  b.h.Frames(70);

  game::AuthUtility::authFlag = false;
  // Nothing changes until the bar changes mode.
  EXPECT_TRUE(m.playGameButton->interactable);
  m.SetGarageMode();
  EXPECT_FALSE(m.playGameButton->interactable);
  EXPECT_FALSE(m.playGameOn->activeSelf());
  EXPECT_TRUE(m.playGameOff->activeSelf());
  // Shown, but it opens nothing.
  EXPECT_TRUE(Shown(m.playGameButton));
  b.h.Tap(m.playGameButton->gameObject());
  b.h.Frames(3);
  EXPECT_EQ(game::AchievementsView::Current(), nullptr);

  game::AuthUtility::authFlag = true;
  m.SetGarageMode();
  EXPECT_TRUE(m.playGameButton->interactable);
  EXPECT_TRUE(m.playGameOn->activeSelf());
}

}  // namespace

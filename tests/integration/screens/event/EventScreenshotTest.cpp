#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterEventCollection.h"
#include "game/events/DeepLinkEvent.h"
#include "game/screens/event/EventView.h"
#include "tests/integration/screens/event/EventWorld.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using game::GamePlayerPrefs;
using mowrace::test::RankingWorld;

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("eventshots");
}

Shot Take(RankingWorld& w, const std::string& name) {
  for (int i = 0; i < 40; ++i) w.Frame();  // pop-ins and texts settle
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

// The distinct colours (to 1/8 steps) inside `object`'s rectangle.
size_t Colours(const Shot& s, const engine::GameObject* object) {
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  std::set<int> seen;
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.h) - 2; y += 2)
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.w) - 2; x += 2) {
      const unsigned char* p = s.At(x, y);
      seen.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
    }
  return seen.size();
}

// A pixel of `object`'s face beside its label: a tenth in from the left, halfway down.
const unsigned char* Face(const Shot& s, const engine::GameObject* object) {
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return s.At(static_cast<int>(r.x + r.w / 10), static_cast<int>(r.y + r.h / 2));
}

struct Screen {
  const char* language;
  platform::SystemLanguage id;
  int width, height;
};

class EventScreenshots : public ::testing::TestWithParam<Screen> {};

// The event screen with its ranking and the player's row, then the event popup of a link, drawn by the GL
// renderer.
TEST_P(EventScreenshots, EventScreenAndEventPopup) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const Screen& p = GetParam();
  RankingWorld w(true, p.width, p.height);
  GamePlayerPrefs::SetLanauge(p.id);
  const int64_t first = w.SeedRuns("0010", 60);
  GamePlayerPrefs::SetUserId(static_cast<int>(first) + 1);  // the second time
  GamePlayerPrefs::SetUserName("Racer1");
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0010"), 60.0105f);
  const std::string tag =
      std::string(p.language) + "_" + std::to_string(p.width) + "x" + std::to_string(p.height);
  mowrace::test::EventClock clock(*game::LocalDateTime::Parse("2027-02-01 12:00:00"));
  game::EventView* view = mowrace::test::OpenEvent(w, 10);
  ASSERT_NE(view, nullptr);
  Shot screen = Take(w, "event_" + tag + ".png");
  ASSERT_GT(screen.width, 0);
  EXPECT_GT(Colours(screen, view->courseImage->gameObject()), 3u) << "the course picture is drawn";
  const unsigned char* tryColour = Face(screen, view->tryButton->gameObject());
  EXPECT_GT(tryColour[0], 180);  // the orange race button
  EXPECT_LT(tryColour[2], 120);
  bool ownShown = false;
  for (game::RankingItem* item : view->rankingList->itemList)
    ownShown = ownShown || (item->IsActivated() && item->rankingData.isMyRecord);
  EXPECT_TRUE(ownShown);
  game::UIViewManager::Instance().RemoveView(view);

  // The same event closed: the notice in place of the race, and its popup.
  {
    mowrace::test::EventClock closed(*game::LocalDateTime::Parse("2028-01-02 09:00:00"));
    game::EventView* over = mowrace::test::OpenEvent(w, 10);
    ASSERT_NE(over, nullptr);
    ASSERT_NE(w.Popup(), nullptr);
    Take(w, "event_closed_" + tag + ".png");
    game::UIViewManager::Instance().RemoveView(w.Popup());
    game::UIViewManager::Instance().RemoveView(over);
    w.Frame();
  }

  ASSERT_TRUE(game::DataManager::Instance().MasterEventCollection()->IsOpen(1))
      << "the test day (MOWRACE_TODAY) lies inside the shipped event 1";
  auto link =
      std::make_shared<game::SchemeEvent>(game::GameEventSceneType::Home, "event_id=1", nullptr, nullptr);
  game::GameEventManager::Instance().Add(link);
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
  Shot popup = Take(w, "event_popup_" + tag + ".png");
  ASSERT_GT(popup.width, 0);
  EXPECT_GT(Colours(popup, w.Popup()->yesButton->gameObject()), 1u) << "the OK button with its label";
}

INSTANTIATE_TEST_SUITE_P(Shots, EventScreenshots,
                         ::testing::Values(Screen{"en", platform::SystemLanguage::English, 1280, 720},
                                           Screen{"ja", platform::SystemLanguage::Japanese, 1280, 720},
                                           Screen{"en", platform::SystemLanguage::English, 1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width);
                         });

}  // namespace

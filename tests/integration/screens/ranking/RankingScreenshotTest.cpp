#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ranking/RankingView.h"
#include "game/screens/ranking/UserInfoView.h"
#include "game/screens/ranking/UserSearchView.h"
#include "tests/integration/screens/ranking/RankingWorld.h"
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
  return mowrace::test::MakeTempDir("rankingshots");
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

// The window pixel at the middle of the left edge band of `object` (inside its frame), in screenshot
// coordinates (y from the top).
const unsigned char* EdgePixel(const Shot& s, engine::GameObject* object, float inset) {
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return s.At(static_cast<int>(r.x + inset), static_cast<int>(r.y + r.h / 2));
}
const unsigned char* CenterPixel(const Shot& s, engine::GameObject* object) {
  const engine::PixelRect& r = object->GetComponent<engine::RectTransform>()->screenRect();
  return s.At(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
}

struct Screen {
  const char* language;
  platform::SystemLanguage id;
  int width, height;
};

class RankingScreenshots : public ::testing::TestWithParam<Screen> {};

// The ranking with the player's own row, the user search and the profile, drawn by the GL renderer.
TEST_P(RankingScreenshots, RankingSearchAndProfile) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const Screen& p = GetParam();
  RankingWorld w(true, p.width, p.height);
  GamePlayerPrefs::SetLanauge(p.id);
  const int64_t first = w.SeedRuns("0001", 120);
  GamePlayerPrefs::SetUserId(static_cast<int>(first) + 2);  // the third time
  GamePlayerPrefs::SetUserName("Racer2");
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0001"), 60.02f);
  const std::string tag =
      std::string(p.language) + "_" + std::to_string(p.width) + "x" + std::to_string(p.height);

  game::RankingView* view = w.OpenRanking(1);
  ASSERT_NE(view, nullptr);
  Shot ranking = Take(w, "ranking_" + tag + ".png");
  ASSERT_GT(ranking.width, 0);
  game::RankingItem* mine = nullptr;
  for (game::RankingItem* item : view->rankingList->itemList)
    if (item->IsActivated() && item->rankingData.isMyRecord) mine = item;
  ASSERT_NE(mine, nullptr);
  // The own row's yellow frame, just inside its left edge.
  const unsigned char* frame =
      EdgePixel(ranking, mine->gameObject(), 3.0f * mine->rectTransform->pixelScale());
  EXPECT_GT(frame[0], 200);
  EXPECT_GT(frame[1], 180);
  EXPECT_LT(frame[2], 120);

  // A row's challenge asks first, naming the player whose ghost it would race.
  game::RankingItem* top = view->rankingList->itemList.front();
  w.Tap(top->raceButton->gameObject());
  auto* ask = dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("popupView"));
  ASSERT_NE(ask, nullptr);
  EXPECT_NE(ask->text->text().find(top->rankingData.rankingData.name), std::string::npos)
      << ask->text->text();
  Take(w, "ranking_challenge_" + tag + ".png");
  w.Tap(ask->noButton->gameObject());
  w.WaitButtonLock();

  w.Tap(view->searchButton->gameObject());
  auto* search =
      dynamic_cast<game::UserSearchView*>(game::UIViewManager::Instance().GetView("userSearchView"));
  ASSERT_NE(search, nullptr);
  search->searchInput->setText("1024");
  Shot searchShot = Take(w, "user_search_" + tag + ".png");
  const unsigned char* input = CenterPixel(searchShot, search->searchInput->gameObject());
  EXPECT_GT(input[0] + input[1] + input[2], 3 * 200);  // the white field over the cream dialog
  w.Tap(search->closeButton->gameObject());
  w.WaitButtonLock();
  w.Tap(view->closeButton->gameObject());

  GamePlayerPrefs::AddVSWin();
  GamePlayerPrefs::AddVSWin();
  GamePlayerPrefs::SetTuningSpeed(3);
  GamePlayerPrefs::SetTuningSteering(1);
  GamePlayerPrefs::SetTuningAccel(1);
  auto* info =
      dynamic_cast<game::IUserInfoScreen*>(game::UIViewManager::Instance().AddView("userInfoView", true));
  ASSERT_NE(info, nullptr);
  info->InitForSelf();
  auto* profile = dynamic_cast<game::UserInfoView*>(info);
  EXPECT_EQ(profile->userName->text(), "Racer2");
  EXPECT_EQ(profile->speedValue->text(), "3");
  Shot profileShot = Take(w, "user_info_" + tag + ".png");
  const unsigned char* panel =
      CenterPixel(profileShot, profile->gameObject()->transform().Find("Panel")->gameObject());
  EXPECT_GT(panel[0], 200);  // the cream panel, not the dimmed surround
}

INSTANTIATE_TEST_SUITE_P(Shots, RankingScreenshots,
                         ::testing::Values(Screen{"en", platform::SystemLanguage::English, 1280, 720},
                                           Screen{"ja", platform::SystemLanguage::Japanese, 1280, 720},
                                           Screen{"en", platform::SystemLanguage::English, 1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width);
                         });

}  // namespace

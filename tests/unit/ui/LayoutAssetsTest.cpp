#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameUITestWorld.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutLoader.h"
#include "game/core/FadeView.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/LoadingView.h"
#include "game/core/TickerView.h"

namespace {

TEST(LayoutAssetsTest, EveryViewLayoutLoadsWithItsViewBound) {
  mowrace::test::GameUITestWorld world(false);
  auto layouts = engine::Resources::List("UI/Views");
  int checked = 0;
  for (const std::string& path : layouts) {
    // The part after the last slash names the instance: "UI/Views/popupView" gives "popupView".
    std::string name = path.substr(path.rfind('/') + 1);
    // Screens of other areas register their view classes with those areas; their layouts are checked there.
    auto doc = nlohmann::json::parse(*engine::Resources::LoadText(path), nullptr, false);
    // Looks at the root object's components only; one unregistered type is enough to skip the
    // layout.
    bool known = true;
    for (const auto& c : doc.value("components", nlohmann::json::array()))
      known = known && engine::LayoutLoader::HasComponent(c.value("type", std::string()));
    if (!known) continue;
    ++checked;
    auto result = engine::LayoutLoader::Instantiate(path, engine::FindGameObject("RootUI"), name);
    ASSERT_NE(result.root, nullptr) << result.error;
    auto* view = result.root->GetComponent<game::UIView>();
    ASSERT_NE(view, nullptr) << name << " has no view component";
    ASSERT_NE(view->canvas(), nullptr) << name;
  }
  // Without this floor the test would pass even if the skip above dropped every layout.
  EXPECT_GE(checked, 7);
}

TEST(LayoutAssetsTest, LayoutLackingANeededChildFailsWithTheChildNamed) {
  mowrace::test::GameUITestWorld world(false);
  auto text = engine::Resources::LoadText("UI/Views/popupView");
  ASSERT_TRUE(text);
  nlohmann::json layout = nlohmann::json::parse(*text);
  auto& dialog = layout["children"][1];
  ASSERT_EQ(dialog["name"], "Dialog");
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& child : dialog["children"])
    if (child["name"] != "Title") kept.push_back(child);
  dialog["children"] = kept;
  size_t objectsBefore = world.engine.baseScene().objects().size();
  auto result = engine::LayoutLoader::Build(layout, engine::FindGameObject("RootUI"), "popupView");
  EXPECT_EQ(result.root, nullptr);
  EXPECT_NE(result.error.find("Dialog/Title"), std::string::npos) << result.error;
  EXPECT_EQ(world.engine.baseScene().objects().size(), objectsBefore)
      << "a failed layout leaves nothing behind";
}

TEST(LayoutAssetsTest, PersistentViewsTakeTheirSortOrders) {
  mowrace::test::GameUITestWorld world;
  struct Case {
    game::UIView* view;
    int order;
  };
  // Loading (20010) sorts above the fade (20001), and both sort above the menu (8000) and ticker
  // (8010).
  for (Case c : {Case{world.manager->fadeView(), 20001}, Case{world.manager->loadingView(), 20010},
                 Case{world.manager->globalMenuView(), 8000}, Case{world.manager->tickerView(), 8010}}) {
    ASSERT_NE(c.view, nullptr);
    EXPECT_EQ(c.view->canvas()->sortingOrder, c.order) << c.view->gameObject()->name();
    EXPECT_FALSE(c.view->isShown());
  }
}

}  // namespace

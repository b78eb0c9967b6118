#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tests/support/TestPaths.h"

namespace {

using engine::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = mowrace::test::MakeTempDir("resources");
    std::filesystem::create_directories(root / "UI" / "Views");
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test reads it.
    std::ofstream(root / "UI" / "Views" / "popupView.json") << "{\"name\":\"popup\"}";
    std::ofstream(root / "MasterData" / ".." / "secret.txt") << "outside";
    Resources::SetRoot(root);
  }
  void TearDown() override {
    Resources::Reset();
    Resources::SetRoot(mowrace::test::AssetDir());
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  engine::Engine engine;
};

TEST_F(ResourcesTest, PathsIgnoreCaseAndExtension) {
  for (const char* path :
       {"UI/Views/popupView", "ui/views/POPUPVIEW", "UI/Views/popupView.json", "/UI/Views/popupview"}) {
    auto text = Resources::LoadText(path);
    ASSERT_TRUE(text) << path;
    EXPECT_EQ(*text, "{\"name\":\"popup\"}");
  }
  EXPECT_FALSE(Resources::LoadText("UI/Views/missingView"));
  EXPECT_FALSE(Resources::LoadText("UI/../secret"));  // never outside the root
  EXPECT_EQ(Resources::List("ui/views"), std::vector<std::string>{"UI/Views/popupView"});
}

TEST_F(ResourcesTest, TypedAssetsAreCachedUntilUnused) {
  int loads = 0;
  // The loader captures `loads` by reference, so it must not run after this test body returns.
  Resources::RegisterLoader<std::string>([&](std::string_view path) {
    ++loads;
    return std::make_shared<std::string>(path);
  });
  auto first = Resources::Load<std::string>("Image/Flag");
  auto again = Resources::Load<std::string>("image/flag");
  EXPECT_EQ(first, again);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);  // still held here
  // Both pointers share one object, so the cache can give it up only once neither holds it.
  first.reset();
  again.reset();
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
  Resources::Load<std::string>("Image/Flag");
  EXPECT_EQ(loads, 2);
}

TEST_F(ResourcesTest, PrefabsInstantiateUnderAParent) {
  Resources::RegisterPrefab("Machines/LawnMower", [](engine::Scene& scene, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("LawnMower", parent, &scene);
    engine::GameObject::Create("Body", root);
    return root;
  });
  auto* holder = engine::GameObject::Create("holder");
  auto* mower = Resources::Instantiate("machines/lawnmower", holder);
  ASSERT_NE(mower, nullptr);
  EXPECT_EQ(mower->transform().parent(), &holder->transform());
  EXPECT_NE(mower->transform().Find("Body"), nullptr);
  EXPECT_EQ(Resources::Instantiate("Machines/Unknown"), nullptr);
}

}  // namespace

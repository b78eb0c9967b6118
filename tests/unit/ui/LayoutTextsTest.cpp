#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameUITestWorld.h"
#include "engine/core/Resources.h"
#include "engine/ui/LayoutLoader.h"
#include "game/core/UIText.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterTextCollection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace {

using nlohmann::json;

// What a layout may show without a key: numbers and the read-outs the code overwrites at once
// ("00:00:000", "0/0", "0 km/h").
bool NeedsAKey(std::string text) {
  for (const char* unit : {"km/h"})
    for (size_t at = text.find(unit); at != std::string::npos; at = text.find(unit))
      text.erase(at, std::string(unit).size());
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// Every UIText of a layout tree, with its path.
void EachLabel(const json& node, const std::string& path,
               const std::function<void(const std::string&, const json&)>& visit) {
  const std::string here = path + "/" + node.value("name", std::string());
  for (const json& c : node.value("components", json::array()))
    if (c.value("type", std::string()) == "UIText") visit(here, c);
  for (const json& child : node.value("children", json::array())) EachLabel(child, here, visit);
}

// The same layout with the components this test binary does not know (the race's views and controls)
// left out and every object switched on, so that all its labels are built and woken.
json KnownComponentsOnly(json node) {
  node.erase("active");
  json kept = json::array();
  for (const json& c : node.value("components", json::array()))
    if (engine::LayoutLoader::HasComponent(c.value("type", std::string())) &&
        c.value("type", std::string()).find("View") == std::string::npos)
      kept.push_back(c);
  node["components"] = kept;
  if (node.contains("children"))
    for (json& child : node["children"]) child = KnownComponentsOnly(child);
  return node;
}

class LayoutTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game::DataManager::Instance().Load(); }
  static void TearDownTestSuite() { game::DataManager::ResetInstance(); }
  void SetUp() override {
    dir_ = mowrace::test::MakeTempDir("mowrace-layout-texts");
    platform::PlayerPrefs::Open(dir_);
  }
  void TearDown() override {
    platform::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static std::vector<std::pair<std::string, json>> Layouts() {
    std::vector<std::pair<std::string, json>> out;
    for (const std::string& path : engine::Resources::List("UI/Views"))
      out.emplace_back(path, json::parse(*engine::Resources::LoadText(path)));
    return out;
  }
  std::filesystem::path dir_;
};

// A label with words in it names its master text, and that text exists in English and Japanese.
TEST_F(LayoutTexts, EveryWordedLabelNamesAKeyInBothLanguages) {
  const auto& dictionary = game::DataManager::Instance().MasterTextCollection()->masterDictionary;
  int keyed = 0;
  for (const auto& entry : Layouts()) {
    const std::string& path = entry.first;
    EachLabel(entry.second, "", [&](const std::string& where, const json& label) {
      const std::string key = label.value("masterTextId", std::string());
      if (key.empty()) {
        EXPECT_FALSE(NeedsAKey(label.value("text", std::string())))
            << path << where << " draws \"" << label.value("text", std::string())
            << "\" without a master text key";
        return;
      }
      ++keyed;
      auto it = dictionary.find(key);
      ASSERT_NE(it, dictionary.end()) << path << where << ": no master text \"" << key << "\"";
      EXPECT_FALSE(it->second->english.empty()) << key;
      EXPECT_FALSE(it->second->japanese.empty()) << key;
    });
  }
  EXPECT_GE(keyed, 13) << "the race screen's, pause dialog's and popup's labels";
}

// Built in either language, each keyed label shows that language's text.
TEST_F(LayoutTexts, LabelsShowTheirTextInTheChosenLanguage) {
  mowrace::test::GameUITestWorld world(false);
  auto* texts = game::DataManager::Instance().MasterTextCollection();
  for (int language : {10, 22}) {
    game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::KEY_LANGUAGE, language);
    for (const auto& [path, layout] : Layouts()) {
      auto result =
          engine::LayoutLoader::Build(KnownComponentsOnly(layout), engine::FindGameObject("RootUI"), path);
      ASSERT_NE(result.root, nullptr) << result.error;
      std::vector<game::UIText*> labels;
      result.root->GetComponentsInChildren<game::UIText>(labels, true);
      for (game::UIText* label : labels) {
        if (label->masterTextId.empty()) continue;
        const game::MasterText* text = texts->masterDictionary.at(label->masterTextId);
        EXPECT_EQ(label->text(), language == 22 ? text->japanese : text->english)
            << path << " " << label->masterTextId;
      }
      world.engine.DestroyImmediate(result.root);
    }
  }
}

}  // namespace

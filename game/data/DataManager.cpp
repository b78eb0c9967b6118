/*
 * Loads the shipped data in one pass, each asset going through JsonAsset::Load with a callback
 * that parses the text and builds the index. Tables are moved into members, while collections live
 * on the heap behind the accessors, so a repeated Load destroys the old collections and leaves
 * pointers to them dangling.
 */
#include "game/data/DataManager.h"

#include "game/data/JsonAsset.h"

namespace game {

namespace {

template <typename Table>
Table LoadTable(std::string_view assetPath) {
  return JsonAsset::Load(assetPath, [](const std::string& text) {
    Table table = Table::LoadFromJson(text);
    // Init runs inside the callback, so a duplicate key surfaces while the loader still knows
    // which asset it is reading.
    table.Init();
    return table;
  });
}

template <typename Collection>
std::unique_ptr<Collection> LoadCollection(std::string_view assetPath) {
  return JsonAsset::Load(assetPath, [](const std::string& text) {
    auto collection = std::make_unique<Collection>(Collection::LoadFromJson(text));
    collection->Init();
    return collection;
  });
}

}  // namespace

void DataManager::Load() {
  // Cleared first and set last, so an exception from any asset leaves IsLoaded false.
  loaded_ = false;
  gradeDataTable = LoadTable<GradeDataTable>("Data/GradeDataTable");
  courseDataTable = LoadTable<CourseDataTable>("Data/CourseDataTable");
  lawnMowerDataTable = LoadTable<LawnMowerDataTable>("Data/LawnMowerDataTable");
  tipsDataTable = LoadTable<TipsDataTable>("Data/TipsDataTable");
  text_ = LoadCollection<game::MasterTextCollection>("MasterData/MasterText");
  mission_ = LoadCollection<game::MasterMissionCollection>("MasterData/MasterMission");
  attachment_ = LoadCollection<game::MasterAttachmentCollection>("MasterData/MasterAttachment");
  shop_ = LoadCollection<game::MasterShopCollection>("MasterData/MasterShop");
  event_ = LoadCollection<game::MasterEventCollection>("MasterData/MasterEvent");
  loaded_ = true;
}

}  // namespace game

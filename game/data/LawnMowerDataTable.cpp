#include "game/data/LawnMowerDataTable.h"

#include "game/data/DataTableIndex.h"
#include "game/data/JsonAsset.h"
#include "sim/base/JsonRead.h"

namespace game {

LawnMowerDataTable LawnMowerDataTable::LoadFromJson(std::string_view jsonString) {
  LawnMowerDataTable table;
  table.lawnMowerDataList =
      ReadRecords<LawnMowerData>(nlohmann::json::parse(jsonString), "lawnMowerDataList",
                                 [](const nlohmann::json& r) { return LawnMowerData::FromJson(r); });
  return table;
}

LawnMowerDataTable LawnMowerDataTable::Load() {
  return JsonAsset::Load(kAssetPath, [](const std::string& text) {
    LawnMowerDataTable table = LoadFromJson(text);
    // Runs inside the callback so that a repeated id also reaches the caller as a DataError naming
    // the asset.
    table.Init();
    return table;
  });
}

void LawnMowerDataTable::Init() {
  lawnMowerDataDictionary =
      BuildTableIndex<LawnMowerData, int>(lawnMowerDataList, "lawnMowerDataList", "LAWN_MOWER_ID",
                                          [](const LawnMowerData& m) { return m.LAWN_MOWER_ID; });
}

}  // namespace game

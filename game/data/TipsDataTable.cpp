#include "game/data/TipsDataTable.h"

#include "game/data/DataTableIndex.h"
#include "sim/base/JsonRead.h"

namespace game {

TipsDataTable TipsDataTable::LoadFromJson(std::string_view jsonString) {
  TipsDataTable table;
  table.tipsDataList = ReadRecords<TipsData>(nlohmann::json::parse(jsonString), "tipsDataList",
                                             [](const nlohmann::json& r) { return TipsData::FromJson(r); });
  return table;
}

void TipsDataTable::Init() {
  tipsDataDictionary = BuildTableIndex<TipsData, int>(tipsDataList, "tipsDataList", "id",
                                                      [](const TipsData& t) { return t.id; });
}

std::vector<const TipsData*> TipsDataTable::GetByGroupId(TipsGroup groupId) const {
  std::vector<const TipsData*> pages;
  for (const TipsData& page : tipsDataList) {
    if (page.groupId == groupId) pages.push_back(&page);
  }
  return pages;
}

const TipsData* TipsDataTable::Get(int id) const {
  for (const TipsData& page : tipsDataList) {
    if (page.id == id) return &page;
  }
  return nullptr;
}

}  // namespace game

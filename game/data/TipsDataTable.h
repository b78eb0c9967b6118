#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/TipsData.h"

namespace game {

class TipsDataTable {
 public:
  std::vector<TipsData> tipsDataList;
  std::unordered_map<int, const TipsData*> tipsDataDictionary;

  TipsDataTable() = default;
  TipsDataTable(TipsDataTable&&) noexcept = default;
  TipsDataTable& operator=(TipsDataTable&&) noexcept = default;

  // {"tipsDataList": [page, …]}
  static TipsDataTable LoadFromJson(std::string_view jsonString);
  // Builds the index by page id; throws DataFormatError for a repeated id.
  void Init();

  // The pages of one group, in table order.
  std::vector<const TipsData*> GetByGroupId(TipsGroup groupId) const;
  const TipsData* Get(int id) const;
};

}  // namespace game

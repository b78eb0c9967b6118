#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/mower/LawnMowerData.h"

namespace game {

// The mower models. Races always drive the first record; the second belongs to a developer mode.
class LawnMowerDataTable {
 public:
  static constexpr std::string_view kAssetPath = "Data/LawnMowerDataTable";

  std::vector<LawnMowerData> lawnMowerDataList;
  std::unordered_map<int, const LawnMowerData*> lawnMowerDataDictionary;

  LawnMowerDataTable() = default;
  LawnMowerDataTable(LawnMowerDataTable&&) noexcept = default;
  LawnMowerDataTable& operator=(LawnMowerDataTable&&) noexcept = default;

  // {"lawnMowerDataList": [mower, …]}
  static LawnMowerDataTable LoadFromJson(std::string_view jsonString);
  // Loads the shipped table afresh and builds its index, as the race set-up does; throws DataError.
  static LawnMowerDataTable Load();
  // Builds the index by LAWN_MOWER_ID; throws DataFormatError for a repeated id.
  void Init();
};

}  // namespace game

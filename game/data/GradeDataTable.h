#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/GradeData.h"

namespace game {

class GradeDataTable {
 public:
  std::vector<GradeData> gradeDataList;
  std::unordered_map<int, const GradeData*> gradeDataDictionary;

  GradeDataTable() = default;
  GradeDataTable(GradeDataTable&&) noexcept = default;
  GradeDataTable& operator=(GradeDataTable&&) noexcept = default;

  // {"gradeDataList": [grade, …]}
  static GradeDataTable LoadFromJson(std::string_view jsonString);
  // Builds the index by course id; throws DataFormatError for a course listed twice.
  void Init();
};

}  // namespace game

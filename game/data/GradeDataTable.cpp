#include "game/data/GradeDataTable.h"

#include "game/data/DataTableIndex.h"
#include "sim/base/JsonRead.h"

namespace game {

GradeDataTable GradeDataTable::LoadFromJson(std::string_view jsonString) {
  GradeDataTable table;
  table.gradeDataList =
      ReadRecords<GradeData>(nlohmann::json::parse(jsonString), "gradeDataList",
                             [](const nlohmann::json& r) { return GradeData::FromJson(r); });
  return table;
}

void GradeDataTable::Init() {
  // The index holds pointers, not copies, so changing gradeDataList afterwards calls for another
  // Init.
  gradeDataDictionary = BuildTableIndex<GradeData, int>(gradeDataList, "gradeDataList", "courseId",
                                                        [](const GradeData& g) { return g.courseId; });
}

}  // namespace game

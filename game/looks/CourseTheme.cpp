#include "game/looks/CourseTheme.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/JsonAsset.h"
#include "sim/base/DataError.h"
#include "sim/base/JsonRead.h"

namespace game {

namespace {

using FenceKind = CourseTheme::FenceStyle;
using TreeKind = CourseTheme::TreeStyle;

// Bronze: a back garden at midday. Sandy soil, white picket fence on wooden posts, a goldfish pond, mixed
// fruit and fir trees, a clear blue sky.
constexpr CourseTheme kGarden{"garden",
                              {0.76f, 0.64f, 0.45f, 1.0f},
                              {0.47f, 0.68f, 0.30f, 1.0f},
                              FenceKind::Picket,
                              {0.55f, 0.36f, 0.20f, 1.0f},
                              {0.97f, 0.96f, 0.92f, 1.0f},
                              {0.22f, 0.52f, 0.88f, 1.0f},
                              {0.55f, 0.82f, 1.0f, 1.0f},
                              {0.55f, 0.36f, 0.22f, 1.0f},
                              {0.72f, 0.72f, 0.70f, 1.0f},
                              {0.58f, 0.58f, 0.60f, 1.0f},
                              false,
                              {0.35f, 0.70f, 0.25f, 1.0f},
                              {{1.0f, 0.35f, 0.45f, 1.0f},
                               {1.0f, 0.85f, 0.2f, 1.0f},
                               {0.85f, 0.5f, 1.0f, 1.0f},
                               {1.0f, 1.0f, 1.0f, 1.0f}},
                              TreeKind::Garden,
                              {0.50f, 0.32f, 0.18f, 1.0f},
                              {0.20f, 0.55f, 0.22f, 1.0f},
                              {0.35f, 0.70f, 0.25f, 1.0f},
                              {0.30f, 0.60f, 0.98f},
                              {0.80f, 0.92f, 1.0f},
                              35.0f,
                              110.0f,
                              {0.62f, 0.68f, 0.78f},
                              {0.42f, 0.40f, 0.32f},
                              {52.0f, -35.0f, 0.0f},
                              {1.0f, 0.96f, 0.86f},
                              1.05f};

// Silver: a town park in the afternoon. Grey gravel, dark green iron railings with gold tips, a teal
// boating pond, red and orange tulip beds, paving slabs, broad round plane trees, a soft hazy sky.
constexpr CourseTheme kPark{"park",
                            {0.66f, 0.65f, 0.60f, 1.0f},
                            {0.36f, 0.58f, 0.28f, 1.0f},
                            FenceKind::Railing,
                            {0.12f, 0.30f, 0.20f, 1.0f},
                            {0.90f, 0.75f, 0.25f, 1.0f},
                            {0.18f, 0.55f, 0.58f, 1.0f},
                            {0.60f, 0.88f, 0.85f, 1.0f},
                            {0.40f, 0.27f, 0.18f, 1.0f},
                            {0.82f, 0.78f, 0.70f, 1.0f},
                            {0.50f, 0.52f, 0.56f, 1.0f},
                            false,
                            {0.25f, 0.55f, 0.22f, 1.0f},
                            {{0.95f, 0.15f, 0.15f, 1.0f},
                             {1.0f, 0.55f, 0.10f, 1.0f},
                             {0.95f, 0.20f, 0.45f, 1.0f},
                             {1.0f, 0.90f, 0.30f, 1.0f}},
                            TreeKind::Parkland,
                            {0.42f, 0.36f, 0.30f, 1.0f},
                            {0.24f, 0.46f, 0.20f, 1.0f},
                            {0.42f, 0.62f, 0.26f, 1.0f},
                            {0.45f, 0.62f, 0.85f},
                            {0.88f, 0.90f, 0.88f},
                            30.0f,
                            95.0f,
                            {0.66f, 0.68f, 0.70f},
                            {0.40f, 0.40f, 0.36f},
                            {38.0f, 60.0f, 0.0f},
                            {1.0f, 0.92f, 0.80f},
                            1.0f};

// Gold: an estate lawn at golden hour. Pale raked gravel, clipped box hedges for fences, a formal canal,
// white and violet borders, marble paving, topiary balls, rows of tall dark cypresses, a warm low sun.
constexpr CourseTheme kEstate{"estate",
                              {0.90f, 0.89f, 0.84f, 1.0f},
                              {0.28f, 0.50f, 0.20f, 1.0f},
                              FenceKind::Hedge,
                              {0.16f, 0.38f, 0.14f, 1.0f},
                              {0.92f, 0.90f, 0.84f, 1.0f},
                              {0.16f, 0.36f, 0.62f, 1.0f},
                              {0.85f, 0.80f, 0.60f, 1.0f},
                              {0.34f, 0.22f, 0.14f, 1.0f},
                              {0.95f, 0.94f, 0.90f, 1.0f},
                              {0.20f, 0.45f, 0.16f, 1.0f},
                              true,
                              {0.18f, 0.42f, 0.16f, 1.0f},
                              {{1.0f, 1.0f, 1.0f, 1.0f},
                               {0.60f, 0.40f, 0.90f, 1.0f},
                               {0.90f, 0.75f, 1.0f, 1.0f},
                               {1.0f, 0.80f, 0.85f, 1.0f}},
                              TreeKind::Cypress,
                              {0.38f, 0.26f, 0.16f, 1.0f},
                              {0.10f, 0.30f, 0.14f, 1.0f},
                              {0.18f, 0.40f, 0.18f, 1.0f},
                              {0.36f, 0.52f, 0.86f},
                              {1.0f, 0.84f, 0.62f},
                              40.0f,
                              120.0f,
                              {0.72f, 0.64f, 0.58f},
                              {0.45f, 0.38f, 0.26f},
                              {24.0f, -120.0f, 0.0f},
                              {1.0f, 0.82f, 0.58f},
                              1.15f};

constexpr const CourseTheme* kThemes[] = {&kGarden, &kPark, &kEstate};

const CourseTheme& NamedOrThrow(const std::string& name, std::vector<DataFormatError::Step> path) {
  const CourseTheme* theme = CourseTheme::Named(name);
  if (theme == nullptr) throw DataFormatError("no theme called \"" + name + "\"", std::move(path));
  return *theme;
}

}  // namespace

const CourseTheme* CourseTheme::Named(std::string_view name) {
  for (const CourseTheme* theme : kThemes)
    if (theme->name == name) return theme;
  return nullptr;
}

CourseThemeTable CourseThemeTable::LoadFromJson(std::string_view jsonString) {
  const nlohmann::json document = nlohmann::json::parse(jsonString);
  CourseThemeTable table;
  struct Row {
    int grade;
    const CourseTheme* theme;
  };
  const std::vector<Row> rows = ReadRecords<Row>(document, "themeDataList", [](const nlohmann::json& r) {
    Row row{};
    ReadField(r, "grade", row.grade);
    std::string name;
    ReadField(r, "theme", name);
    row.theme = &NamedOrThrow(name, {std::string("theme")});
    return row;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!table.byGrade_.emplace(rows[i].grade, rows[i].theme).second)
      throw DataFormatError("themeDataList[" + std::to_string(i) + "]: grade " +
                                std::to_string(rows[i].grade) + " is listed twice",
                            {std::string("themeDataList"), i});
  }
  std::string fallback;
  ReadField(document, "fallbackTheme", fallback);
  table.fallback_ = &NamedOrThrow(fallback, {std::string("fallbackTheme")});
  return table;
}

const CourseThemeTable& CourseThemeTable::Shipped() {
  static const CourseThemeTable table = JsonAsset::Load(
      "Data/ThemeTable", [](const std::string& text) { return CourseThemeTable::LoadFromJson(text); });
  return table;
}

const CourseTheme& CourseThemeTable::ForGrade(int grade) const {
  auto it = byGrade_.find(grade);
  if (it != byGrade_.end()) return *it->second;
  return fallback_ != nullptr ? *fallback_ : kGarden;
}

}  // namespace game

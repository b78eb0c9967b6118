#include "game/data/CourseProgressDict.h"

#include <nlohmann/json.hpp>

#include "sim/base/JsonRead.h"

namespace game {

std::string CourseProgressDict::ToJson() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [courseId, progress] : dict) {
    // The id comes from the value, not the map key, so the two must agree or the entry reloads
    // under another key.
    entries.push_back({{"courseId", progress.courseId}, {"status", progress.status}});
  }
  return nlohmann::json{{"dict", entries}}.dump();
}

CourseProgressDict CourseProgressDict::FromJson(std::string_view json) {
  CourseProgressDict result;
  auto entries =
      ReadRecords<CourseProgress>(nlohmann::json::parse(json), "dict", [](const nlohmann::json& r) {
        CourseProgress progress;
        ReadNumber(r, "courseId", progress.courseId);
        ReadNumber(r, "status", progress.status);
        return progress;
      });
  // For a repeated id the last record wins.
  for (const CourseProgress& progress : entries) result.dict[progress.courseId] = progress;
  return result;
}

}  // namespace game

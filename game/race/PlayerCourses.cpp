#include "game/race/PlayerCourses.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/data/MyCourses.h"
#include "game/race/CourseSceneBuilder.h"
#include "platform/prefs/AtomicFile.h"

namespace game {

namespace {

glm::vec2 Middle(const CourseFile::Zone& z) {
  return {static_cast<float>(z.x0 + z.x1 + 1) * 0.5f, static_cast<float>(z.z0 + z.z1 + 1) * 0.5f};
}

std::map<std::string, std::unique_ptr<CourseData>, std::less<>>& Records() {
  static std::map<std::string, std::unique_ptr<CourseData>, std::less<>> records;
  return records;
}

// The course in the player's folder, if its check says it can be raced.
std::optional<CourseFile> LoadRaceable(std::string_view name) {
  if (!MyCourses::IsValidName(name)) return std::nullopt;
  const auto file = MyCourses::PathFor(name);
  const auto verdict = MyCourses::ReadVerdict(file);
  if (!verdict || !verdict->raceable) return std::nullopt;
  std::string error;
  platform::AtomicFile::ReadLimits limits;
  limits.maxBytes = MyCourses::MAX_COURSE_BYTES;
  const auto text = platform::AtomicFile::Read(file, error, limits);
  if (!text) {
    engine::Debug::LogError("{}: {}", file.string(), error.empty() ? "missing" : error);
    return std::nullopt;
  }
  try {
    return CourseFile::Parse(*text, file.string());
  } catch (const std::exception& e) {
    engine::Debug::LogError("{}", e.what());
    return std::nullopt;
  }
}

}  // namespace

void PlayerCourses::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SceneManager::AddSceneSource([](std::string_view sceneName, engine::Scene& scene) {
    const auto name = MyCourses::NameOfScene(sceneName);
    if (!name) return false;
    const auto course = LoadRaceable(*name);
    if (!course) return false;
    CourseSceneBuilder::Build(*course, scene);
    return true;
  });
}

CourseData PlayerCourses::StartRecord(const CourseFile& course, const std::string& sceneName, int courseId) {
  constexpr float kPi = 3.14159265358979f;
  CourseData record;
  record.courseId = courseId;
  record.sceneName = sceneName;
  record.courseName = sceneName;
  const glm::vec2 start = Middle(course.goal);
  const glm::vec2 ahead = Middle(course.points[0]) - start;
  const float yaw = glm::length(ahead) > 0.0f ? std::atan2(ahead.x, ahead.y) * 180.0f / kPi : 0.0f;
  record.postion = {start.x, 0.0f, start.y};
  record.vsPosition = {record.postion, record.postion};
  record.rotation = {0.0f, yaw, 0.0f};
  record.uiType = 1;
  record.raceType = CourseData::RACE_TYPE_NORMAL;
  return record;
}

std::optional<RaceData> PlayerCourses::RaceFor(std::string_view name) {
  const auto course = LoadRaceable(name);
  if (!course) return std::nullopt;
  Register();
  const std::string sceneName = MyCourses::SceneName(name);
  // Filled in place: a race that is just ending may still point at the record of its course.
  auto& slot = Records()[sceneName];
  if (!slot) slot = std::make_unique<CourseData>();
  *slot = StartRecord(*course, sceneName, COURSE_ID);
  slot->courseName = std::string(name);
  RaceData race;
  race.trackSceneName = sceneName;
  race.courseData = slot.get();
  race.playerCourse = true;
  return race;
}

const CourseData* PlayerCourses::Record(std::string_view sceneName) {
  auto it = Records().find(sceneName);
  return it == Records().end() ? nullptr : it->second.get();
}

}  // namespace game

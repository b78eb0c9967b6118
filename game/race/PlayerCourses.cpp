#include "game/race/PlayerCourses.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/data/MyCourses.h"
#include "game/looks/CoursePreview.h"
#include "game/looks/CourseTheme.h"
#include "game/looks/PaintedPictures.h"
#include "game/race/CourseSceneBuilder.h"

namespace game {

namespace {

glm::vec2 Middle(const CourseFile::Zone& z) {
  return {static_cast<float>(z.x0 + z.x1 + 1) * 0.5f, static_cast<float>(z.z0 + z.z1 + 1) * 0.5f};
}

std::map<std::string, std::unique_ptr<CourseData>, std::less<>>& Kept() {
  static std::map<std::string, std::unique_ptr<CourseData>, std::less<>> records;
  return records;
}

// The course in the player's folder, if its check says it can be raced.
std::optional<CourseFile> LoadRaceable(std::string_view name) {
  if (!MyCourses::IsValidName(name)) return std::nullopt;
  const auto file = MyCourses::PathFor(name);
  // One read: the text that is parsed is the text its verdict was checked against.
  const auto text = MyCourses::RaceableText(file);
  if (!text) return std::nullopt;
  try {
    return CourseFile::Parse(*text, file.string());
  } catch (const std::exception& e) {
    engine::Debug::LogError("{}", e.what());
    return std::nullopt;
  }
}

// The record of `name` for `course`, kept in place under its scene name.
const CourseData* Keep(std::string_view nameView, const CourseFile& course, int courseId) {
  // A copy first: the name may be the very record that is filled in below.
  const std::string name(nameView);
  const std::string sceneName = MyCourses::SceneName(name);
  auto& slot = Kept()[sceneName];
  if (!slot) slot = std::make_unique<CourseData>();
  *slot = PlayerCourses::StartRecord(course, sceneName, courseId);
  slot->courseName = name;
  slot->imagePath = std::string(PlayerCourses::IMAGE_FOLDER) + name;
  slot->playerMade = true;
  return slot.get();
}

}  // namespace

void PlayerCourses::Register() {
  PaintedPictures::Add(std::string("Image/") + std::string(IMAGE_FOLDER),
                       [](std::string_view key) -> std::optional<engine::PixelImage> {
                         const std::string folder = engine::Resources::NormalizeKey(
                             std::string("Image/") + std::string(IMAGE_FOLDER));
                         const std::string_view rest = key.substr(std::min(key.size(), folder.size()));
                         // The key is lower-cased; the course file keeps the name as typed.
                         for (const std::string& name : MyCourses::Names()) {
                           if (engine::Resources::NormalizeKey(name) != rest) continue;
                           const auto course = LoadRaceable(name);
                           if (!course) return std::nullopt;
                           return CoursePreview::Draw(*course, CourseThemeTable::Shipped().ForGrade(0));
                         }
                         return std::nullopt;
                       });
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

std::vector<const CourseData*> PlayerCourses::Records() {
  std::vector<const CourseData*> out;
  int id = FIRST_COURSE_ID;
  for (const std::string& name : MyCourses::Names()) {
    const auto course = LoadRaceable(name);
    if (course) out.push_back(Keep(name, *course, id++));
  }
  return out;
}

std::optional<RaceData> PlayerCourses::RaceFor(std::string_view nameView) {
  const std::string name(nameView);
  const auto course = LoadRaceable(name);
  if (!course) return std::nullopt;
  // Filled in place: a race that is just ending may still point at the record of its course.
  const std::string sceneName = MyCourses::SceneName(name);
  const CourseData* existing = Record(sceneName);
  const CourseData* record = Keep(name, *course, existing ? existing->courseId : FIRST_COURSE_ID);
  RaceData race;
  race.trackSceneName = sceneName;
  race.courseData = record;
  race.playerCourse = true;
  return race;
}

const CourseData* PlayerCourses::Record(std::string_view sceneName) {
  auto it = Kept().find(sceneName);
  return it == Kept().end() ? nullptr : it->second.get();
}

}  // namespace game

#pragma once

#include <fmt/format.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/Grade.h"

namespace game {

// One course as the screens and the race know it.
struct CourseData {
  Grade grade = Grade::Invalid;
  std::string courseName;  // text key
  int courseId = 0;
  std::string sceneName;              // "Track" + the course id in four digits
  std::string courseDestription;      // text key
  std::string imagePath;              // picture under "Image/"
  glm::vec3 postion{0.0f};            // single-player start
  std::vector<glm::vec3> vsPosition;  // online starts, by player number mod 2
  glm::vec3 rotation{0.0f};           // start heading, Euler degrees
  int uiType = 0;
  int raceType = 0;  // 0: three laps; 1: one-way, one lap, never online or offered as the next course
  // Painted by the player in the track editor: named as typed, no missions, no ranking, never uploaded.
  bool playerMade = false;

  static constexpr int RACE_TYPE_NORMAL = 0;
  static constexpr int RACE_TYPE_ONE_WAY = 1;

  // The track name of a course id, as the record keys and the server know it: 3 → "0003".
  static std::string TrackName(int courseId) { return fmt::format("{:04}", courseId); }

  static CourseData FromJson(const nlohmann::json& j);
};

}  // namespace game

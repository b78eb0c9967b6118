#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

namespace game {

// How a course is dressed: its ground and border, fences, decorative tiles, the trees around it, the sky
// and the sun. Each grade has its own, so a Bronze course reads as a back garden, a Silver one as a town
// park and a Gold one as an estate lawn.
struct CourseTheme {
  enum class FenceStyle { Picket, Railing, Hedge };
  enum class TreeStyle { Garden, Parkland, Cypress };

  std::string_view name;
  glm::vec4 ground;  // under the grass
  glm::vec4 border;  // the land around the course
  FenceStyle fence;
  glm::vec4 post;
  glm::vec4 rail;
  glm::vec4 water;
  glm::vec4 waterLight;
  glm::vec4 soil;
  glm::vec4 stone;
  glm::vec4 rock;
  bool rocksAsTopiary;  // 'o' tiles are clipped box balls instead of rocks
  glm::vec4 leaf;
  glm::vec4 flowers[4];
  TreeStyle trees;
  glm::vec4 trunk;
  glm::vec4 leafDark;
  glm::vec4 leafLight;
  glm::vec3 skyTop;
  glm::vec3 skyHorizon;
  float fogStart;
  float fogEnd;
  glm::vec3 ambientSky;
  glm::vec3 ambientGround;
  glm::vec3 sunEuler;
  glm::vec3 sunColor;
  float sunIntensity;

  // The built-in theme of that name ("garden", "park", "estate"), or null.
  static const CourseTheme* Named(std::string_view name);
};

// Which theme each course grade wears, from Data/ThemeTable: a new course takes its theme from its grade.
class CourseThemeTable {
 public:
  // Throws DataFormatError for a theme name we have no theme for, or a missing fallback.
  static CourseThemeTable LoadFromJson(std::string_view jsonString);
  // The shipped table, loaded on first use; throws DataError when the asset is missing or malformed.
  static const CourseThemeTable& Shipped();

  // The grade's theme; a grade the table does not list wears the fallback theme.
  const CourseTheme& ForGrade(int grade) const;
  // Whether the table names a theme for the grade (else it wears the fallback).
  bool Lists(int grade) const { return byGrade_.count(grade) > 0; }

 private:
  std::map<int, const CourseTheme*> byGrade_;
  const CourseTheme* fallback_ = nullptr;
};

}  // namespace game

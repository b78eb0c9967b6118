#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "game/data/CourseData.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "sim/course/CourseFile.h"

namespace game::track_editor {

// Turning a painted grid into a course file and back.
//
// Squares map onto cells: field '.', fence '#', ground '_', speed-up 'B' (boost grass) and start line
// '.' (grass) with the goal zone set to the start line's rectangle. Column c, row r of the panel is
// cell (x = c, z = r). Opening a course maps energy grass onto field and the decorative tiles onto
// ground, and paints the goal zone as the start line.
//
// Checkpoints are placed by the designer, or, for each one left unplaced, derived from the route: seen
// from the middle of the grass, the start line lies in one direction; the three checkpoints lie a
// quarter, a half and three quarters of a turn further round (counter-clockwise, or clockwise when
// asked), each in the middle of the first stretch of grass on that ray, as a square as large as the
// start line's longer side.
struct TrackDesign {
  GameType gameType = GameType::TimeAttack;
  std::array<std::optional<CourseFile::Zone>, 3> checkpoints{};
  bool clockwise = false;
};

// Saved course files larger than this are refused before they are read.
constexpr std::uintmax_t MAX_COURSE_FILE_BYTES = 4u << 20;

// The course of the painted grid; throws TrackEditorError saying in plain words why there is none
// (no start line, a start line that is not one rectangle, a checkpoint off the grid).
CourseFile ToCourse(const DrawPanel& panel, const TrackDesign& design, const std::string& fileName);
// The course file's text, read back by CourseFile::Parse.
std::string WriteCourseText(const CourseFile& course);
// The painted grid of a course, one square per cell, and the checkpoints it places.
DrawPanel ToPanel(const CourseFile& course, TrackDesign* design = nullptr,
                  int gridSpan = DrawPanel::DEFAULT_GRID_SPAN);

// The start of a course as the race places the mower: the middle of the goal zone, heading for the
// first checkpoint. The record's scene name is `sceneName`; it races three laps.
CourseData StartRecord(const CourseFile& course, const std::string& sceneName, int courseId);

// Writes the text to `path` through a temporary file, so a failed save never leaves half a course.
void SaveCourse(const std::filesystem::path& path, const CourseFile& course);
// Reads and parses a course file; throws CourseFormatError naming the file (and line), or
// TrackEditorError for a file too large to be a course.
CourseFile OpenCourse(const std::filesystem::path& path);

}  // namespace game::track_editor

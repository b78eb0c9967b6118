#include "game/tools/track_editor/TrackCourse.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <limits>
#include <sstream>
#include <system_error>

#include "game/race/PlayerCourses.h"
#include "sim/course/CourseFormatError.h"

namespace game::track_editor {

namespace {

using Category = DrawCategory::Category;

constexpr float PI = 3.14159265358979f;

char CellOf(Category kind) {
  switch (kind) {
    case Category::Field:
      return CourseFile::GRASS;
    case Category::Fence:
      return CourseFile::FENCE;
    case Category::Ground:
      return CourseFile::BARE;
    case Category::SpeedUp:
      return CourseFile::BOOST_GRASS;
    case Category::StartLine:
      return CourseFile::GRASS;
  }
  return CourseFile::BARE;
}

Category KindOf(char cell) {
  switch (cell) {
    case CourseFile::GRASS:
    case CourseFile::ENERGY_GRASS:
      return Category::Field;
    case CourseFile::BOOST_GRASS:
      return Category::SpeedUp;
    case CourseFile::FENCE:
      return Category::Fence;
    default:
      return Category::Ground;
  }
}

Category PanelKind(const DrawPanel& panel, int col, int row) {
  const DrawPanel::Info* info = panel.Cell(col, row);
  // A square never created is the field colour the grid starts in.
  return info ? info->category : Category::Field;
}

// The start line as one filled rectangle of at least the checkpoint depth each way.
CourseFile::Zone StartLine(const DrawPanel& panel) {
  int x0 = std::numeric_limits<int>::max(), z0 = x0, x1 = -1, z1 = -1, count = 0;
  for (int r = 0; r < panel.rows(); ++r) {
    for (int c = 0; c < panel.columns(); ++c) {
      if (PanelKind(panel, c, r) != Category::StartLine) continue;
      x0 = std::min(x0, c);
      z0 = std::min(z0, r);
      x1 = std::max(x1, c);
      z1 = std::max(z1, r);
      ++count;
    }
  }
  if (count == 0) throw TrackEditorError("there is no start line: paint one across the track");
  const int w = x1 - x0 + 1;
  const int h = z1 - z0 + 1;
  if (count != w * h)
    throw TrackEditorError(fmt::format(
        "the start line must be one filled rectangle; its {} squares are spread over {} by {}", count, w, h));
  if (w < CourseFile::MIN_ZONE_CELLS || h < CourseFile::MIN_ZONE_CELLS)
    throw TrackEditorError(
        fmt::format("the start line must be at least {} squares deep each way, not {} by {}",
                    CourseFile::MIN_ZONE_CELLS, w, h));
  return {x0, z0, x1, z1};
}

// Centre of a zone in cell units. Cell x covers x to x + 1 and the end cell belongs to the zone,
// hence the + 1: cells 4 to 7 span 4.0 to 8.0 and give 6.0.
glm::vec2 Middle(const CourseFile::Zone& z) {
  return {static_cast<float>(z.x0 + z.x1 + 1) * 0.5f, static_cast<float>(z.z0 + z.z1 + 1) * 0.5f};
}

bool IsGrass(char c) {
  return c == CourseFile::GRASS || c == CourseFile::BOOST_GRASS || c == CourseFile::ENERGY_GRASS;
}

// A square zone of side `side` around the drivable cell nearest to `target`, kept inside the grid.
CourseFile::Zone DerivedCheckpoint(const CourseFile& course, glm::vec2 target, int side) {
  glm::ivec2 best{-1, -1};
  float bestDistance = std::numeric_limits<float>::max();
  for (int z = 0; z < course.height; ++z) {
    for (int x = 0; x < course.width; ++x) {
      if (course.CellAt(x, z) == CourseFile::FENCE) continue;
      const float d =
          glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f) - target);
      if (d < bestDistance) {
        bestDistance = d;
        best = {x, z};
      }
    }
  }
  if (best.x < 0) best = {course.width / 2, course.height / 2};
  side = std::min({side, course.width, course.height});
  const int x0 = std::clamp(best.x - (side - 1) / 2, 0, course.width - side);
  const int z0 = std::clamp(best.y - (side - 1) / 2, 0, course.height - side);
  return {x0, z0, x0 + side - 1, z0 + side - 1};
}

// The middle of the first stretch of grass on the ray from `from` along `dir`: the track where it
// crosses that ray. Nothing when the ray meets no grass before leaving the grid.
std::optional<glm::vec2> GrassAlong(const CourseFile& course, glm::vec2 from, glm::vec2 dir) {
  constexpr float STEP = 0.25f;
  std::optional<glm::vec2> first;
  glm::vec2 last{0.0f};
  // Needs a dir that is not zero, or the walk would never leave its cell. Going along +x from 20.0
  // with grass in cells 30 to 33, first becomes 30.0 and last 33.75, so the result is 31.875.
  for (glm::vec2 p = from;; p += dir * STEP) {
    // A plain cast would round -0.25 up to 0 and take a point just outside the grid for cell 0.
    const int x = static_cast<int>(std::floor(p.x));
    const int z = static_cast<int>(std::floor(p.y));
    if (x < 0 || z < 0 || x >= course.width || z >= course.height) break;
    if (IsGrass(course.CellAt(x, z))) {
      if (!first) first = p;
      last = p;
    } else if (first) {
      break;
    }
  }
  if (!first) return std::nullopt;
  return (*first + last) * 0.5f;
}

void DeriveCheckpoints(CourseFile& course, const TrackDesign& design) {
  glm::vec2 centre{0.0f};
  int grass = 0;
  for (int z = 0; z < course.height; ++z) {
    for (int x = 0; x < course.width; ++x) {
      if (!IsGrass(course.CellAt(x, z))) continue;
      centre += glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
      ++grass;
    }
  }
  centre = grass > 0 ? centre / static_cast<float>(grass)
                     : glm::vec2(static_cast<float>(course.width), static_cast<float>(course.height)) * 0.5f;
  const glm::vec2 start = Middle(course.goal);
  const glm::vec2 arm = start - centre;
  const float radius = glm::length(arm);
  const float angle0 = std::atan2(arm.y, arm.x);
  const float turn = design.clockwise ? -1.0f : 1.0f;
  const int side = std::max(
      {CourseFile::MIN_ZONE_CELLS, course.goal.x1 - course.goal.x0 + 1, course.goal.z1 - course.goal.z0 + 1});
  for (int k = 0; k < 3; ++k) {
    if (design.checkpoints[static_cast<size_t>(k)]) continue;
    const float a = angle0 + turn * static_cast<float>(k + 1) * PI * 0.5f;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    course.points[static_cast<size_t>(k)] =
        DerivedCheckpoint(course, GrassAlong(course, centre, dir).value_or(centre + radius * dir), side);
  }
}

}  // namespace

CourseFile ToCourse(const DrawPanel& panel, const TrackDesign& design, const std::string& fileName) {
  CourseFile course;
  course.fileName = fileName;
  course.gameType = design.gameType;
  course.size = 1.0f;
  course.width = panel.columns();
  course.height = panel.rows();
  course.rows.assign(static_cast<size_t>(course.height), std::string(static_cast<size_t>(course.width), ' '));
  for (int r = 0; r < panel.rows(); ++r) {
    for (int c = 0; c < panel.columns(); ++c)
      course.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = CellOf(PanelKind(panel, c, r));
  }
  course.goal = StartLine(panel);
  for (size_t i = 0; i < 3; ++i) {
    if (const auto& z = design.checkpoints[i]) {
      if (z->x1 < z->x0 || z->z1 < z->z0 || z->x0 < 0 || z->z0 < 0 || z->x1 >= course.width ||
          z->z1 >= course.height)
        throw TrackEditorError(
            fmt::format("checkpoint {} lies outside the {} by {} grid", i + 1, course.width, course.height));
      if (z->x1 - z->x0 + 1 < CourseFile::MIN_ZONE_CELLS || z->z1 - z->z0 + 1 < CourseFile::MIN_ZONE_CELLS)
        throw TrackEditorError(fmt::format("checkpoint {} must be at least {} squares deep each way", i + 1,
                                           CourseFile::MIN_ZONE_CELLS));
      course.points[i] = *z;
    }
  }
  DeriveCheckpoints(course, design);
  return course;
}

// The key words and type names are what CourseFile::Parse has to recognise, so a change here needs
// the same change there.
std::string WriteCourseText(const CourseFile& course) {
  std::string text = "# painted in the track editor\n";
  const char* type = course.gameType == GameType::CutAll            ? "CutAll"
                     : course.gameType == GameType::TimeAttackGhost ? "TimeAttackGhost"
                                                                    : "TimeAttack";
  text += fmt::format("type {}\nsize {}\n", type, course.size);
  auto zone = [&](const char* key, const CourseFile::Zone& z) {
    text += fmt::format("{} {} {} {} {}\n", key, z.x0, z.z0, z.x1, z.z1);
  };
  zone("point0", course.points[0]);
  zone("point1", course.points[1]);
  zone("point2", course.points[2]);
  zone("goal", course.goal);
  text += fmt::format("grid {} {}\n", course.width, course.height);
  // North first: the first row written is the highest z.
  for (int z = course.height - 1; z >= 0; --z) {
    text += course.rows[static_cast<size_t>(z)];
    text += '\n';
  }
  return text;
}

DrawPanel ToPanel(const CourseFile& course, TrackDesign* design, int gridSpan) {
  if (course.width > DrawPanel::MAX_CELLS || course.height > DrawPanel::MAX_CELLS)
    throw TrackEditorError(fmt::format(
        "{}: the course is {} by {} cells; the editor opens courses of at most {} "
        "by {}",
        course.fileName, course.width, course.height, DrawPanel::MAX_CELLS, DrawPanel::MAX_CELLS));
  DrawPanel panel(gridSpan, course.width, course.height);
  for (int z = 0; z < course.height; ++z) {
    for (int x = 0; x < course.width; ++x) {
      const Category kind = KindOf(course.CellAt(x, z));
      panel.Paint(panel.CornerOf(x, z), kind, DrawCategory::SwatchColour(kind));
    }
  }
  const CourseFile::Zone& g = course.goal;
  for (int z = g.z0; z <= g.z1; ++z) {
    for (int x = g.x0; x <= g.x1; ++x)
      panel.Paint(panel.CornerOf(x, z), Category::StartLine, DrawCategory::SwatchColour(Category::StartLine));
  }
  if (design != nullptr) {
    design->gameType = course.gameType;
    for (size_t i = 0; i < 3; ++i) design->checkpoints[i] = course.points[i];
  }
  return panel;
}

CourseData StartRecord(const CourseFile& course, const std::string& sceneName, int courseId) {
  return PlayerCourses::StartRecord(course, sceneName, courseId);
}

void SaveCourse(const std::filesystem::path& path, const CourseFile& course) {
  const std::string text = WriteCourseText(course);
  // The suffix is appended to the whole name, so course.txt becomes course.txt.saving in the same
  // directory and the rename stays within one directory.
  std::filesystem::path temp = path;
  temp += ".saving";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered bytes out before the stream is tested, so that a full disk is noticed here.
    // The enclosing block then closes the file ahead of the rename.
    out.flush();
    if (!out) throw TrackEditorError(fmt::format("{}: cannot be written", temp.string()));
  }
  std::error_code ec;
  // An existing course at path keeps its old content up to this step, which replaces it.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // A failed removal only lands in ec, so the caller still gets the save error.
    std::filesystem::remove(temp, ec);
    throw TrackEditorError(fmt::format("{}: cannot be saved", path.string()));
  }
}

CourseFile OpenCourse(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (ec) throw CourseFormatError(fmt::format("{}: cannot be read ({})", path.string(), ec.message()));
  if (bytes > MAX_COURSE_FILE_BYTES)
    throw TrackEditorError(fmt::format("{}: {} bytes is larger than any course ({} bytes at most)",
                                       path.string(), bytes, MAX_COURSE_FILE_BYTES));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CourseFormatError(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return CourseFile::Parse(text.str(), path.string());
}

}  // namespace game::track_editor

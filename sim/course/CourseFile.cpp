#include "sim/course/CourseFile.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "engine/core/Resources.h"
#include "sim/course/CourseFormatError.h"

namespace game {

namespace {

class LineReader {
 public:
  LineReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

  // The next line with its end-of-line (and a trailing '\r') removed; nothing at the end of the text.
  std::optional<std::string_view> Next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t end = text_.find('\n', pos_);
    std::string_view line =
        text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw CourseFormatError(fmt::format("{}:{}: {}", fileName_, lineNumber_, what));
  }

  int lineNumber() const { return lineNumber_; }

 private:
  std::string_view text_;
  std::string_view fileName_;
  size_t pos_ = 0;
  int lineNumber_ = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

int ReadInt(std::string_view word, const LineReader& reader, std::string_view what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    reader.Fail(fmt::format("{} must be a whole number, not '{}'", what, word));
  return value;
}

// A positive number no larger than `max` ("inf" and "nan" are not numbers here).
float ReadFloat(std::string_view word, const LineReader& reader, std::string_view what, float max) {
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !(value > 0.0f) || !(value <= max))
    reader.Fail(fmt::format("{} must be a number above 0 and at most {}, not '{}'", what, max, word));
  return value;
}

bool IsCell(char c) {
  return c == CourseFile::GRASS || c == CourseFile::BOOST_GRASS || c == CourseFile::ENERGY_GRASS ||
         c == CourseFile::FENCE || c == CourseFile::BARE || CourseFile::IsDecoration(c);
}

struct ZoneLine {
  CourseFile::Zone zone;
  int line = 0;
};

}  // namespace

CourseFile CourseFile::Parse(std::string_view text, std::string_view fileName) {
  CourseFile course;
  course.fileName = std::string(fileName);
  LineReader reader(text, fileName);
  bool haveType = false;
  bool haveGrid = false;
  std::array<std::optional<ZoneLine>, 4> zones;  // point0, point1, point2, goal
  static constexpr std::array<std::string_view, 4> zoneKeys{"point0", "point1", "point2", "goal"};

  while (auto raw = reader.Next()) {
    const std::string_view line = Trim(*raw);
    if (line.empty() || line.front() == '#') continue;
    const auto words = Words(line);
    const std::string_view key = words.front();
    if (key == "type") {
      if (words.size() != 2) reader.Fail("'type' takes one game type");
      if (words[1] == "CutAll") {
        course.gameType = GameType::CutAll;
      } else if (words[1] == "TimeAttack") {
        course.gameType = GameType::TimeAttack;
      } else if (words[1] == "TimeAttackGhost") {
        course.gameType = GameType::TimeAttackGhost;
      } else {
        reader.Fail(fmt::format("unknown game type '{}' (CutAll, TimeAttack or TimeAttackGhost)", words[1]));
      }
      haveType = true;
    } else if (key == "size") {
      if (words.size() != 2) reader.Fail("'size' takes one number");
      course.size = ReadFloat(words[1], reader, "the cell size", MAX_CELL_SIZE);
    } else if (key == "grid") {
      if (words.size() != 3) reader.Fail("'grid' takes a width and a height");
      course.width = ReadInt(words[1], reader, "the grid width");
      course.height = ReadInt(words[2], reader, "the grid height");
      if (course.width < 1 || course.height < 1 || course.width > MAX_GRID_CELLS ||
          course.height > MAX_GRID_CELLS)
        reader.Fail(fmt::format("the grid must be between 1 and {} cells each way", MAX_GRID_CELLS));
      // Rows are written as seen from above, north first, so the first row read is the highest z.
      course.rows.assign(static_cast<size_t>(course.height), std::string());
      for (int r = 0; r < course.height; ++r) {
        auto row = reader.Next();
        if (!row) reader.Fail(fmt::format("the grid ends after {} of {} rows", r, course.height));
        const std::string_view cells = Trim(*row);
        for (size_t c = 0; c < cells.size(); ++c) {
          if (!IsCell(cells[c])) reader.Fail(fmt::format("unknown cell '{}' in column {}", cells[c], c + 1));
        }
        if (static_cast<int>(cells.size()) != course.width)
          reader.Fail(fmt::format("the row has {} cells, the grid is {} wide", cells.size(), course.width));
        course.rows[static_cast<size_t>(course.height - 1 - r)] = std::string(cells);
      }
      haveGrid = true;
    } else {
      size_t index = zoneKeys.size();
      for (size_t i = 0; i < zoneKeys.size(); ++i) {
        if (key == zoneKeys[i]) index = i;
      }
      if (index == zoneKeys.size()) reader.Fail(fmt::format("unknown keyword '{}'", key));
      if (words.size() != 5) reader.Fail(fmt::format("'{}' takes four cell coordinates: x0 z0 x1 z1", key));
      Zone z{ReadInt(words[1], reader, "x0"), ReadInt(words[2], reader, "z0"),
             ReadInt(words[3], reader, "x1"), ReadInt(words[4], reader, "z1")};
      if (z.x1 < z.x0 || z.z1 < z.z0)
        reader.Fail(fmt::format("'{}' has its corners the wrong way round", key));
      if (z.x1 - z.x0 + 1 < MIN_ZONE_CELLS || z.z1 - z.z0 + 1 < MIN_ZONE_CELLS)
        reader.Fail(fmt::format("'{}' must be at least {} cells deep each way", key, MIN_ZONE_CELLS));
      if (zones[index]) reader.Fail(fmt::format("'{}' is given twice", key));
      zones[index] = ZoneLine{z, reader.lineNumber()};
    }
  }

  const int lastLine = reader.lineNumber();
  auto failAt = [&](int line, const std::string& what) -> void {
    throw CourseFormatError(fmt::format("{}:{}: {}", fileName, line, what));
  };
  if (!haveType) failAt(lastLine, "no 'type' line");
  if (!haveGrid) failAt(lastLine, "no 'grid'");
  for (size_t i = 0; i < zones.size(); ++i) {
    if (!zones[i]) failAt(lastLine, fmt::format("no '{}' line", zoneKeys[i]));
    const Zone& z = zones[i]->zone;
    if (z.x0 < 0 || z.z0 < 0 || z.x1 >= course.width || z.z1 >= course.height)
      failAt(zones[i]->line,
             fmt::format("'{}' lies outside the {}x{} grid", zoneKeys[i], course.width, course.height));
  }
  for (size_t i = 0; i < 3; ++i) course.points[i] = zones[i]->zone;
  course.goal = zones[3]->zone;
  return course;
}

bool CourseFile::Exists(std::string_view sceneName) {
  return engine::Resources::Resolve("Courses/" + std::string(sceneName), {".course"}).has_value();
}

CourseFile CourseFile::Load(std::string_view sceneName) {
  const std::string path = "Courses/" + std::string(sceneName);
  const auto file = engine::Resources::Resolve(path, {".course"});
  const auto text = file ? engine::Resources::LoadText(path + ".course") : std::nullopt;
  if (!text) throw CourseFormatError(fmt::format("{}.course: no such course file", path));
  return Parse(*text, path + ".course");
}

}  // namespace game

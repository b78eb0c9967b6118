#include "game/tools/track_editor/TrackValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/data/DataManager.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/services/RaceTimeFormat.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "game/tools/track_editor/TrackCourse.h"

namespace game::track_editor {

namespace {

// First id tried for the temporary record; TableEntry counts up past ids in use, so with 9900 and
// 9901 taken the record gets 9902.
constexpr int VALIDATION_COURSE_ID = 9900;

bool Drivable(char c) {
  return c != CourseFile::FENCE;
}

bool Grass(char c) {
  return c == CourseFile::GRASS || c == CourseFile::BOOST_GRASS || c == CourseFile::ENERGY_GRASS;
}

int DrivableCells(const CourseFile& course, const CourseFile::Zone& z) {
  int n = 0;
  for (int x = z.x0; x <= z.x1; ++x) {
    for (int y = z.z0; y <= z.z1; ++y) n += Drivable(course.CellAt(x, y)) ? 1 : 0;
  }
  return n;
}

// Cells reachable from the goal zone over everything but fences, four ways.
std::vector<char> Reachable(const CourseFile& course) {
  // One flag per cell at index x + z * width; AnyReached reads the result with the same formula.
  std::vector<char> seen(static_cast<size_t>(course.width * course.height), 0);
  std::deque<std::pair<int, int>> open;
  auto visit = [&](int x, int z) {
    if (x < 0 || z < 0 || x >= course.width || z >= course.height) return;
    char& s = seen[static_cast<size_t>(x + z * course.width)];
    if (s || !Drivable(course.CellAt(x, z))) return;
    // Marked when queued rather than when taken out, so a cell with several open neighbours enters
    // the queue only once and the search ends.
    s = 1;
    open.emplace_back(x, z);
  };
  // Every drivable cell of the goal zone is a starting point, so a fence across part of the start
  // line does not hide what lies on its other side.
  for (int x = course.goal.x0; x <= course.goal.x1; ++x) {
    for (int z = course.goal.z0; z <= course.goal.z1; ++z) visit(x, z);
  }
  while (!open.empty()) {
    // Copied out before the pop, which destroys the front element.
    const auto [x, z] = open.front();
    open.pop_front();
    // Diagonal steps are left out, so two fences that touch only at their corners count as closed.
    visit(x + 1, z);
    visit(x - 1, z);
    visit(x, z + 1);
    visit(x, z - 1);
  }
  return seen;
}

// One reached cell is enough. The zone must lie inside the grid, as the index is not checked.
bool AnyReached(const CourseFile& course, const std::vector<char>& seen, const CourseFile::Zone& z) {
  for (int x = z.x0; x <= z.x1; ++x) {
    for (int y = z.z0; y <= z.z1; ++y) {
      if (seen[static_cast<size_t>(x + y * course.width)]) return true;
    }
  }
  return false;
}

// Serves `course` to the running engine's scene manager under `sceneName` for as long as the course
// lives; afterwards the source answers no more.
void Serve(const std::shared_ptr<const CourseFile>& course, const std::string& sceneName) {
  std::weak_ptr<const CourseFile> served = course;
  engine::SceneManager::AddSceneSource([served, sceneName](std::string_view name, engine::Scene& scene) {
    const std::shared_ptr<const CourseFile> c = served.lock();
    if (!c || name != sceneName) return false;
    CourseSceneBuilder::Build(*c, scene);
    return true;
  });
}

// The course's record in the table for the length of one run.
class TableEntry {
 public:
  TableEntry(const CourseFile& course, const std::string& sceneName) : sceneName_(sceneName) {
    CourseDataTable& table = DataManager::Instance().courseDataTable;
    // Clears records already carrying this scene name, so that the name leads to the new record
    // alone.
    Remove(table);
    int id = VALIDATION_COURSE_ID;
    while (table.GetByCourseId(id) != nullptr) ++id;
    table.courseDataList.push_back(StartRecord(course, sceneName, id));
    table.Init();
  }
  // Runs on exceptions too, so a race that throws still leaves the table without the temporary
  // record.
  ~TableEntry() {
    CourseDataTable& table = DataManager::Instance().courseDataTable;
    Remove(table);
    table.Init();
  }
  // A copy would remove the shared record as soon as either object was destroyed.
  TableEntry(const TableEntry&) = delete;
  TableEntry& operator=(const TableEntry&) = delete;

 private:
  void Remove(CourseDataTable& table) const {
    auto& list = table.courseDataList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CourseData& c) { return c.sceneName == sceneName_; }),
               list.end());
  }
  std::string sceneName_;
};

}  // namespace

std::string CheckLayout(const CourseFile& course) {
  int grass = 0;
  for (const std::string& row : course.rows)
    grass += static_cast<int>(std::count_if(row.begin(), row.end(), Grass));
  if (grass == 0) return "there is no grass on the course: nothing to mow";
  if (DrivableCells(course, course.goal) == 0) return "the start line lies on fences only";
  const std::vector<char> seen = Reachable(course);
  for (size_t i = 0; i < course.points.size(); ++i) {
    const CourseFile::Zone& z = course.points[i];
    if (DrivableCells(course, z) == 0)
      return fmt::format("checkpoint {} ({} {} to {} {}) lies on fences only, so no mower can reach it",
                         i + 1, z.x0, z.z0, z.x1, z.z1);
    if (!AnyReached(course, seen, z))
      return fmt::format(
          "the route is blocked by fences: checkpoint {} ({} {} to {} {}) cannot be reached from "
          "the start line",
          i + 1, z.x0, z.z0, z.x1, z.z1);
  }
  return {};
}

Validation ValidateCourse(const CourseFile& course, const ValidationOptions& options) {
  Validation v;
  v.cutAll = course.gameType == GameType::CutAll;
  v.reason = CheckLayout(course);
  if (!v.reason.empty()) return v;

  try {
    DataManager& data = DataManager::Instance();
    if (!data.IsLoaded()) data.Load();
    const auto served = std::make_shared<const CourseFile>(course);
    Serve(served, options.sceneName);
    AutopilotResult r;
    {
      TableEntry entry(course, options.sceneName);
      AutopilotOptions drive;
      drive.giveUpAfter = options.giveUpAfter;
      r = RunAutopilot(options.sceneName, drive);
    }
    v.laps = r.laps;
    v.lapTimes = r.lapRecords;
    v.total = r.total;
    v.score = r.score;
    v.scoreMax = r.scoreMax;
    if (!r.loaded) {
      v.reason = fmt::format("the course could not be set up for a race: {}", r.error);
    } else if (!r.finished) {
      v.reason = fmt::format(
          "the autopilot could not finish the race within {:.0f} s: the way between the start "
          "line and the checkpoints is too narrow or too twisted for a mower",
          options.giveUpAfter);
    } else {
      v.raceable = true;
    }
  } catch (const std::exception& e) {
    v.reason = fmt::format("the course could not be raced: {}", e.what());
  }
  return v;
}

std::string DescribeValidation(const Validation& v) {
  if (!v.raceable) return fmt::format("cannot be raced: {}\n", v.reason);
  if (v.cutAll)
    return fmt::format("cut-all: {}/{} patches in {}\n", v.score, v.scoreMax, FormatRaceTime(v.total));
  std::string text;
  // The second bound keeps the index inside lapTimes, which holds three laps even if more were
  // driven.
  for (int lap = 0; lap < v.laps && lap < 3; ++lap)
    text += fmt::format("Lap {}: {}\n", lap + 1, FormatRaceTime(v.lapTimes[static_cast<size_t>(lap)]));
  text += fmt::format("Total: {}\n", FormatRaceTime(v.total));
  return text;
}

}  // namespace game::track_editor

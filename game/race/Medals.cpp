#include "game/race/Medals.h"

#include <algorithm>

#include "game/data/CourseData.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterMissionCollection.h"

namespace game::Medals {

MedalTargets FromTimes(std::vector<int> times) {
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  MedalTargets targets;
  const size_t n = times.size();
  if (n == 0) return targets;
  auto set = [&](Medal medal, size_t index) {
    targets.seconds[static_cast<size_t>(medal)] = static_cast<float>(times[index]);
  };
  set(Medal::Gold, 0);
  if (n == 2) set(Medal::Silver, 1);
  if (n >= 3) {
    set(Medal::Silver, (n - 1) / 2);
    set(Medal::Bronze, n - 1);
  }
  return targets;
}

MedalTargets ForCourse(int courseId) {
  const MasterMissionCollection* missions = DataManager::Instance().MasterMissionCollection();
  if (missions == nullptr || courseId <= 0) return {};
  std::vector<int> times;
  for (const MasterMission* mission : missions->GetByGroupId(courseId)) times.push_back(mission->time);
  return FromTimes(std::move(times));
}

Medal Earned(const MedalTargets& targets, float seconds) {
  for (Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze})
    if (const std::optional<float> target = targets.Of(medal); target && seconds <= *target) return medal;
  return Medal::None;
}

Medal OfMission(const MedalTargets& targets, int missionTime) {
  for (Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze})
    if (targets.Of(medal) == static_cast<float>(missionTime)) return medal;
  return Medal::None;
}

Medal Above(const MedalTargets& targets, Medal medal) {
  for (int m = static_cast<int>(medal) + 1; m <= static_cast<int>(Medal::Gold); ++m)
    if (targets.Of(static_cast<Medal>(m))) return static_cast<Medal>(m);
  return Medal::None;
}

MedalCount CountBest() {
  MedalCount count;
  for (const CourseData& course : DataManager::Instance().courseDataTable.courseDataList) {
    const std::string key = GamePlayerPrefs::BestTrackKey(CourseData::TrackName(course.courseId));
    if (!GamePlayerPrefs::HasKey(key)) continue;
    switch (Earned(ForCourse(course.courseId), GamePlayerPrefs::GetFloat(key, 0.0f))) {
      case Medal::Gold:
        ++count.gold;
        break;
      case Medal::Silver:
        ++count.silver;
        break;
      case Medal::Bronze:
        ++count.bronze;
        break;
      case Medal::None:
        break;
    }
  }
  return count;
}

std::string_view TextKey(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return "medal_gold";
    case Medal::Silver:
      return "medal_silver";
    case Medal::Bronze:
      return "medal_bronze";
    case Medal::None:
      break;
  }
  return "medal_none";
}

}  // namespace game::Medals

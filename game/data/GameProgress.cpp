/*
 * Keeps the player's grade and course statuses in memory and mirrors them to the preference store.
 * Load fills both from the store; after that, each setter changes memory first and then writes
 * through, the statuses as one JSON text.
 */
#include "game/data/GameProgress.h"

#include <cstdio>
#include <exception>

#include "game/data/GamePlayerPrefs.h"

namespace game {

void GameProgress::Load() {
  // Going through SetGrade writes the value just read back to the store, so a first run stores 0.
  SetGrade(static_cast<Grade>(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_GAME_GRADE, 0)));
  std::string stored = GamePlayerPrefs::GetString(GamePlayerPrefs::KEY_GAME_PROGRESS, "");
  // Cleared before the early return, so an empty or unreadable text leaves no courses from an
  // earlier Load.
  courseProgressDict = CourseProgressDict();
  if (stored.empty()) return;
  try {
    courseProgressDict = CourseProgressDict::FromJson(stored);
  } catch (const std::exception& e) {
    // Left in the store as it is: only a new status overwrites it.
    std::fprintf(stderr, "mowrace: the stored course progress cannot be read (%s); starting from none\n",
                 e.what());
  }
}

void GameProgress::SetGrade(Grade grade) {
  grade_ = grade;
  GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_GAME_GRADE, static_cast<int>(grade));
}

int GameProgress::GetStatus(int courseId) const {
  auto it = courseProgressDict.dict.find(courseId);
  return it == courseProgressDict.dict.end() ? 0 : it->second.status;
}

void GameProgress::SetStatus(int courseId, int status) {
  courseProgressDict.dict[courseId] = CourseProgress{courseId, status};
  GamePlayerPrefs::SetString(GamePlayerPrefs::KEY_GAME_PROGRESS, courseProgressDict.ToJson());
}

}  // namespace game

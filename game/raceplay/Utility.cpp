/*
 * Gathers static helpers for a race: clock text, the camera pose, mission rewards and the tuning
 * values as JSON. CheckMission compares a time with a course's missions, records and pays the
 * newly cleared ones through GamePlayerPrefs, and leaves their ids in GameDataManager.
 */
#include "game/raceplay/Utility.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

const CourseData* Utility::courseData = nullptr;

std::string Utility::GetTimeString(float time) {
  // Each part is cut, not rounded, so the milliseconds cannot reach 1000: 83.5 gives 01:23:500.
  // Minutes simply go on past 59.
  const float m = std::trunc(time / 60.0f);
  const float r = time - 60.0f * m;
  const float s = std::trunc(r);
  const float ms = std::trunc((r - std::trunc(r)) * 1000.0f);
  return fmt::format("{:02}:{:02}:{:03}", static_cast<long long>(m), static_cast<long long>(s),
                     static_cast<long long>(ms));
}

void Utility::SetRaceCamera(engine::Camera* camera) {
  if (camera == nullptr) return;
  engine::Transform& t = camera->transform();
  t.setLocalPosition({0.0f, 8.4f, -8.0f});
  t.setLocalEulerAngles({36.2f, 0.0f, 0.0f});
  t.setLocalScale(glm::vec3(1.0f));
  camera->clearFlags = engine::Camera::ClearFlags::Skybox;
  camera->backgroundColor = glm::vec4(0.0f);
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
}

void Utility::CheckMission(float time, int masterCourseId) {
  GameDataManager& progress = GameDataManager::Instance();
  // Emptied before the early return, so ids from the previous call do not linger when there is no
  // mission data.
  progress.clearedMissionJust.clear();
  const MasterMissionCollection* missions = DataManager::Instance().MasterMissionCollection();
  if (missions == nullptr) return;
  for (const MasterMission* mission : missions->GetByGroupId(masterCourseId)) {
    // A time equal to the limit still clears. Missions already recorded are passed over, so their
    // reward is not paid again.
    if (time > static_cast<float>(mission->time) || GamePlayerPrefs::IsClearMission(mission->id)) continue;
    GamePlayerPrefs::ClearMission(mission->id);
    GamePlayerPrefs::AddCoin(mission->reward);
    progress.clearedMissionJust.push_back(mission->id);
  }
}

std::string Utility::GetTuningDataJson() {
  return fmt::format(R"({{"speed":{},"steering":{},"accel":{}}})", GamePlayerPrefs::GetTuningSpeed(),
                     GamePlayerPrefs::GetTuningSteering(), GamePlayerPrefs::GetTuningAccel());
}

}  // namespace game

#include "game/services/Utility.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/services/RaceTimeFormat.h"
#include "game/server/TuningJson.h"

namespace game {

const CourseData* Utility::courseData = nullptr;

std::string Utility::GetTimeString(float time) { return FormatRaceTime(time); }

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
  progress.clearedMissionJust.clear();
  const MasterMissionCollection* missions = DataManager::Instance().MasterMissionCollection();
  if (missions == nullptr) return;
  for (const MasterMission* mission : missions->GetByGroupId(masterCourseId)) {
    if (time > static_cast<float>(mission->time) || GamePlayerPrefs::IsClearMission(mission->id)) continue;
    GamePlayerPrefs::ClearMission(mission->id);
    GamePlayerPrefs::AddCoin(mission->reward);
    progress.clearedMissionJust.push_back(mission->id);
  }
}

std::string Utility::GetTuningDataJson() { return TuningJson::Current(); }

}  // namespace game

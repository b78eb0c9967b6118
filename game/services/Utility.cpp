#include "game/services/Utility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/Constants.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/server/TuningJson.h"
#include "game/services/AchievementUtility.h"
#include "game/services/RaceTimeFormat.h"

namespace game {

const CourseData* Utility::courseData = nullptr;

std::string Utility::GetTimeString(float time) {
  return FormatRaceTime(time);
}

// For 70 the split is 1, 10 and 0, so the text has a minutes and a seconds part and no
// milliseconds. A time of 0 gives an empty text.
std::string Utility::GetTimeSimpleString(float time) {
  const int m = static_cast<int>(std::trunc(time / 60.0f));
  const float r = time - 60.0f * static_cast<float>(m);
  const int s = static_cast<int>(std::trunc(r));
  const int ms = static_cast<int>(std::trunc((r - std::trunc(r)) * 1000.0f));
  std::string text;
  if (m > 0) text += std::to_string(m) + Localize("course_minutes");
  if (s > 0) text += std::to_string(s) + Localize("course_seconds");
  if (ms > 0) text += std::to_string(ms);
  return text;
}

bool Utility::IsNullOrWhiteSpace(std::string_view value) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  // Empty text has no such character either, so it also counts as blank.
  return value.find_first_not_of(kSpace) == std::string_view::npos;
}

void Utility::SetHomeCamera(engine::Camera* camera) {
  if (camera == nullptr) return;
  engine::Transform& t = camera->transform();
  t.setPosition({0.0f, 1.0f, -10.0f});
  // glm::quat takes w first, so this is the identity rotation.
  t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.setLocalScale(glm::vec3(1.0f));
  camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
}

void Utility::SetRaceCamera(engine::Camera* camera) {
  if (camera == nullptr) return;
  engine::Transform& t = camera->transform();
  // Set in local space, unlike the home camera, so the pose is relative to the camera's parent if
  // it has one.
  t.setLocalPosition({0.0f, 8.4f, -8.0f});
  t.setLocalEulerAngles({36.2f, 0.0f, 0.0f});
  t.setLocalScale(glm::vec3(1.0f));
  camera->clearFlags = engine::Camera::ClearFlags::Skybox;
  camera->backgroundColor = glm::vec4(0.0f);
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
}

engine::GameObject* Utility::GetObjectByName(const std::vector<engine::GameObject*>& objects,
                                             std::string_view name) {
  for (engine::GameObject* object : objects)
    if (object != nullptr && object->name() == name) return object;
  return nullptr;
}

std::vector<const CourseData*> Utility::GetCourseDataAllList() {
  std::vector<const CourseData*> list;
  // The result points into the table itself, so it must not outlive the table's entries.
  for (const CourseData& course : DataManager::Instance().courseDataTable.courseDataList)
    if (course.raceType == 0) list.push_back(&course);
  return list;
}

int Utility::GetTuningCost(int levels) {
  return levels * Constants::TUNING_COST;
}

bool Utility::CanUseCoin(int cost) {
  return GamePlayerPrefs::GetCoin() >= cost;
}

float Utility::GetDifficultyBonus(Grade grade) {
  switch (grade) {
    case Grade::Bronze:
      return Constants::DIFFICULTY_BONUS_EASY;
    case Grade::Silver:
      return Constants::DIFFICULTY_BONUS_NORMAL;
    case Grade::Gold:
      return Constants::DIFFICULTY_BONUS_HARD;
    default:
      return 1.0f;
  }
}

int Utility::GetRaceRewardCoin(Grade grade) {
  // 1.2f lies a hair above 1.2, so the product never falls just short of a whole coin.
  return static_cast<int>(
      std::trunc(static_cast<double>(Constants::COIN_RACE_REWARD) * GetDifficultyBonus(grade)));
}

int Utility::GetBonusRewardCoin(int getCoin, int bonusValue) {
  return getCoin * (bonusValue - 1);
}

std::string Utility::GetTuningDataJson() {
  return TuningJson::Current();
}

std::map<std::string, int> Utility::GetTuningDataDictionary(std::string_view json) {
  return TuningJson::ToDictionary(json);
}

void Utility::CheckMission(float time, int masterCourseId) {
  GameDataManager& progress = GameDataManager::Instance();
  // Emptied before the early return, so a course check without mission data does not leave the
  // previous race's ids behind.
  progress.clearedMissionJust.clear();
  const MasterMissionCollection* missions = DataManager::Instance().MasterMissionCollection();
  if (missions == nullptr) return;
  for (const MasterMission* mission : missions->GetByGroupId(masterCourseId)) {
    // Meeting the target exactly counts: with targets of 70 and 60 seconds, a time of 70 clears
    // the first and skips the second. The check for cleared missions keeps a reward from being
    // paid twice.
    if (time > static_cast<float>(mission->time) || GamePlayerPrefs::IsClearMission(mission->id)) continue;
    GamePlayerPrefs::ClearMissionAndAddCoin(mission->id, mission->reward);
    progress.clearedMissionJust.push_back(mission->id);
    AchievementUtility::Achieved(*mission, nullptr);
  }
}

namespace {

// Common path of the three messages. Init hands over texts and callbacks, then the button set and
// the centred text are chosen. If no view can be added, neither callback runs, so callers must not
// rely on one to continue.
void ShowPopup(const std::string& title, const std::string& message, std::function<void()> onYes,
               std::function<void()> onNo, bool yesNo) {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  popup->Init(title, message, std::move(onYes), std::move(onNo));
  if (yesNo)
    popup->SetYesNo();
  else
    popup->SetOk();
  popup->SetTextAlign(PopupView::Layout::Center);
}

}  // namespace

void Utility::ShowOkMessage(const std::string& title, const std::string& message,
                            std::function<void()> onOk) {
  ShowPopup(title, message, std::move(onOk), nullptr, false);
}

void Utility::ShowChallenge(const std::string& message, std::function<void()> onOk,
                            std::function<void()> onNo) {
  ShowPopup(Localize("challenge_info_0002"), message, std::move(onOk), std::move(onNo), true);
}

void Utility::ShowEventOkMessage(const std::string& message, std::function<void()> onOk) {
  ShowPopup(Localize("event_info_0002"), message, std::move(onOk), nullptr, false);
}

}  // namespace game

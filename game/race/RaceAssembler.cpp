#include "game/race/RaceAssembler.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeView.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayMower.h"
#include "game/looks/CourseLook.h"
#include "game/mower/LawnMower.h"
#include "game/mower/PlayerTuning.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "game/race/CourseMap.h"
#include "game/race/Main.h"
#include "game/race/MowerRig.h"
#include "game/race/Point.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceView.h"
#include "game/race/SplitTracker.h"

namespace game {

namespace {

// Looks at root objects only, and the first one with the name decides: if it lacks the component,
// the result is null even when another root of that name has it.
template <typename T>
T* RootComponent(engine::Scene& scene, std::string_view name) {
  for (engine::GameObject* root : scene.GetRootGameObjects())
    if (root->name() == name) return root->GetComponent<T>();
  return nullptr;
}

void StripClone(engine::GameObject* object) {
  std::string name = object->name();
  for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)"))
    name.erase(at, 7);
  object->setName(name);
}

// Accepts a null `error` for callers that don't want the text. `Assemble` ignores the return value
// and returns its own empty result.
bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// Creates `prefab` inside the course scene, so it goes when the course is unloaded.
engine::GameObject* CreateInCourse(engine::Scene& course, const char* prefab, bool fromPrefab,
                                   const char* name) {
  engine::Scene* previous = engine::SceneManager::ActiveScene();
  engine::SceneManager::SetActiveScene(&course);
  engine::GameObject* object = nullptr;
  if (fromPrefab) {
    object = engine::Resources::Instantiate(prefab);
    if (object != nullptr) StripClone(object);
  } else {
    object = engine::GameObject::Create(name, nullptr, &course);
  }
  engine::SceneManager::SetActiveScene(previous);
  return object;
}

// The ghost with its model, hidden until a downloaded run is there to show.
ReplayMower* CreateGhost(engine::Scene& course) {
  engine::GameObject* ghostObject = CreateInCourse(course, "Machines/ReplayMower", true, "ReplayMower");
  ReplayMower* ghost = ghostObject ? ghostObject->GetComponent<ReplayMower>() : nullptr;
  if (ghost == nullptr) return nullptr;
  ghost->CreateModel("");
  ghost->AddDecoration("");
  ghost->Setup(GamePlayerPrefs::GetDisplayMessage());
  ghostObject->SetActive(false);
  return ghost;
}

}  // namespace

std::optional<RaceParts> RaceAssembler::AssembleForWatching(engine::Scene& course, const RaceData& data,
                                                            std::string* error) {
  RaceParts parts;
  parts.main = RootComponent<Main>(course, "Main");
  parts.stage = RootComponent<Stage>(course, "Stage");
  parts.point = RootComponent<Point>(course, "Point");
  if (!parts.main || !parts.stage || !parts.point) {
    Fail(error, fmt::format("the course scene {} has no Main, Stage or Point", data.trackSceneName));
    return std::nullopt;
  }
  CourseLook::Dress(*parts.stage, parts.point->goal.get(),
                    data.courseData ? data.courseData->rotation.y : 0.0f,
                    data.courseData ? static_cast<int>(data.courseData->grade) : 0);
  parts.ghost = CreateGhost(course);
  if (!parts.ghost) {
    Fail(error, "the ghost mower could not be created");
    return std::nullopt;
  }
  return parts;
}

void RaceAssembler::ResolveCourse(RaceData& data) {
  if (const CourseData* course = DataManager::Instance().courseDataTable.GetByTrackName(data.trackSceneName))
    data.courseData = course;
}

std::optional<RaceParts> RaceAssembler::Assemble(engine::Scene& course, RaceData& data,
                                                 const Options& options, std::string* error) {
  RaceParts parts;
  parts.main = RootComponent<Main>(course, "Main");
  parts.stage = RootComponent<Stage>(course, "Stage");
  parts.point = RootComponent<Point>(course, "Point");
  Main* main = parts.main.get();
  Stage* stage = parts.stage.get();
  Point* point = parts.point.get();
  if (main == nullptr || stage == nullptr || point == nullptr) {
    Fail(error, fmt::format("the course scene {} has no Main, Stage or Point", data.trackSceneName));
    return std::nullopt;
  }
  const auto& mowers = DataManager::Instance().lawnMowerDataTable.lawnMowerDataList;
  if (mowers.empty()) {
    Fail(error, "the mower table is empty");
    return std::nullopt;
  }
  if (options.looks)
    CourseLook::Dress(*stage, point->goal.get(), data.courseData ? data.courseData->rotation.y : 0.0f,
                      data.courseData ? static_cast<int>(data.courseData->grade) : 0);

  engine::GameObject* mowerObject = nullptr;
  if (data.isVS) {
    // Online the own mower is the room's networked object, made in the course scene; it starts on the
    // course's online start of its player number.
    VSRaceManager* vs = VSRaceManager::Instance();
    LawnMower* own = vs != nullptr ? vs->Spawn(&course) : nullptr;
    if (own == nullptr) {
      Fail(error, "the online mower could not be created (not in a room)");
      return std::nullopt;
    }
    mowerObject = own->gameObject();
    StripClone(mowerObject);
    const CourseData* courseData = data.courseData;
    if (courseData != nullptr) {
      const RoomSessionManager* session = RoomSessionManager::Instance();
      const int n = session != nullptr ? session->LocalPlayerNumber() : 0;
      if (!courseData->vsPosition.empty()) {
        const std::size_t slot = static_cast<std::size_t>(((n % 2) + 2) % 2) % courseData->vsPosition.size();
        mowerObject->transform().setPosition(courseData->vsPosition[slot]);
      } else {
        mowerObject->transform().setPosition(courseData->postion);
      }
      mowerObject->transform().setRotation(engine::EulerToQuat(courseData->rotation));
    }
  } else {
    mowerObject = CreateInCourse(course, "Machines/LawnMower", options.looks, "LawnMower");
  }
  if (mowerObject == nullptr) {
    Fail(error, "the mower could not be created");
    return std::nullopt;
  }
  if (!options.looks) mowerObject->setTag("Mower");
  LawnMower* mower = mowerObject->GetComponent<LawnMower>();
  if (mower == nullptr) mower = mowerObject->AddComponent<LawnMower>();
  parts.mower = mower;
  mower->stage = stage;
  const TuningLevels tuning = options.tuning.value_or(PlayerTuningLevels());
  mower->Setup(mowers.front(), tuning, data.isVS, false);
  mower->isStop = true;
  if (options.looks) {
    MowerRig* rig = MowerRig::Of(*mower);
    rig->CreateModel("");
    rig->AddDecoration("");
    rig->Attach(options.attachment.value_or(GamePlayerPrefs::GetCurrentAttachment()));
    rig->SetupCamera();
  }
  main->keepRecords = options.keepRecords;
  main->SetMower(mower);
  point->mower = mower;

  const bool wantsGhost = options.ghost && !data.isVS && main->gameType != Main::GameType::CutAll;
  if (wantsGhost) {
    if (ReplayMower* ghost = CreateGhost(course)) {
      parts.ghost = ghost;
      main->SetReplayMover(ghost);
    }
    main->gameObject()->AddComponent<SplitTracker>()->Init(main, point);
  }

  if (options.screens) {
    UIViewManager& views = UIViewManager::Instance();
    parts.raceView = views.AddView<RaceView>(UIViewName::raceView, true);
    parts.banner = views.AddView<RaceResultPerformanceView>(UIViewName::raceResultPerformanceView, true);
    if (RaceResultPerformanceView* banner = parts.banner.get()) banner->Hide();
    parts.wipe = views.AddView<WipeView>(UIViewName::wipeView, true);
    if (WipeView* wipe = parts.wipe.get()) {
      wipe->Init(engine::Camera::main(), mowerObject, nullptr);
      wipe->Hide();
    }
    main->raceView = parts.raceView;
    main->raceResultPerformanceView = parts.banner;
    main->gameObject()->AddComponent<CourseMap>()->Init(main);
  }
  return parts;
}

}  // namespace game

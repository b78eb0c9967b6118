#include "game/race/RacePlay.h"

#include "game/core/GameUIRegistry.h"
#include "game/core/UIViewManager.h"
#include "game/core/WipeEffect.h"
#include "game/looks/CoursePreviewAssets.h"
#include "game/looks/RadialBlur.h"
#include "game/race/BoostButton.h"
#include "game/race/ControllerArea.h"
#include "game/race/ControllerPanel.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/MedalArt.h"
#include "game/race/MedalPace.h"
#include "game/race/MowerPrefabs.h"
#include "game/race/PlayerCourses.h"
#include "game/race/RaceIcons.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceView.h"

namespace game {

void RacePlay::RegisterAll() {
  GameUIRegistry::RegisterAll();
  UIViewManager::RegisterViewClass<RaceView>("RaceView");
  UIViewManager::RegisterViewClass<RacePauseView>("RacePauseView");
  UIViewManager::RegisterViewClass<RaceResultPerformanceView>("RaceResultPerformanceView");
  UIViewManager::RegisterViewClass<ControllerPanel>("ControllerPanel");
  UIViewManager::RegisterViewClass<ControllerArea>("ControllerArea");
  UIViewManager::RegisterViewClass<BoostButton>("BoostButton");
  RaceIcons::Register();
  MedalArt::Register();
  UIViewManager::RegisterViewClass<MedalPace>("MedalPace");
  MowerPrefabs::RegisterAll();
  CoursePreviewAssets::Register();
  RadialBlur::RegisterShader();
  WipeEffect::RegisterShader();
  // Course scenes are registered once per engine: every engine has its own list of scene sources.
  CourseSceneBuilder::Register();
  PlayerCourses::Register();
}

}  // namespace game

/*
 * Registers what a race needs by name or type: the shared game UI, the race views, icons, mower
 * prefabs, shaders and course scenes.
 */
#include "game/raceplay/RacePlay.h"

#include "game/core/GameUIRegistry.h"
#include "game/core/UIViewManager.h"
#include "game/core/WipeEffect.h"
#include "game/race/CourseScene.h"
#include "game/raceplay/BoostButton.h"
#include "game/raceplay/ControllerArea.h"
#include "game/raceplay/ControllerPanel.h"
#include "game/raceplay/MowerPrefabs.h"
#include "game/raceplay/RaceIcons.h"
#include "game/raceplay/RacePauseView.h"
#include "game/raceplay/RaceResultPerformanceView.h"
#include "game/raceplay/RaceView.h"
#include "game/raceplay/RadialBlur.h"

namespace game {

// Call this before a race is set up, because RaceScene adds its views and instantiates its mowers
// by name. The shared UI is registered first and the race's own classes on top. A new race view
// class needs its line here, under the name it is looked up by.
void RacePlay::RegisterAll() {
  GameUIRegistry::RegisterAll();
  UIViewManager::RegisterViewClass<RaceView>("RaceView");
  UIViewManager::RegisterViewClass<RacePauseView>("RacePauseView");
  UIViewManager::RegisterViewClass<RaceResultPerformanceView>("RaceResultPerformanceView");
  UIViewManager::RegisterViewClass<ControllerPanel>("ControllerPanel");
  UIViewManager::RegisterViewClass<ControllerArea>("ControllerArea");
  UIViewManager::RegisterViewClass<BoostButton>("BoostButton");
  RaceIcons::Register();
  MowerPrefabs::RegisterAll();
  RadialBlur::RegisterShader();
  WipeEffect::RegisterShader();
  // Course scenes are registered once per engine: every engine has its own list of scene sources.
  CourseScene::Register();
}

}  // namespace game

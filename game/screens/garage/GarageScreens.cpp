#include "game/screens/garage/GarageScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/garage/AttachItem.h"
#include "game/screens/garage/AttachmentThumbnails.h"
#include "game/screens/garage/DressingPanel.h"
#include "game/screens/garage/DressingRoomView.h"
#include "game/screens/garage/TuningPanel.h"
#include "game/screens/garage/TuningView.h"
#include "game/screens/settings/CourseMapSettings.h"
#include "game/screens/settings/LicenseView.h"
#include "game/screens/settings/MenuView.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/screens/settings/SettingsView.h"

namespace game {

void RegisterGarageScreens() {
  UIViewManager::RegisterViewClass<TuningView>("TuningView");
  UIViewManager::RegisterViewClass<TuningPanel>("TuningPanel");
  UIViewManager::RegisterViewClass<DressingRoomView>("DressingRoomView");
  UIViewManager::RegisterViewClass<DressingPanel>("DressingPanel");
  UIViewManager::RegisterViewClass<AttachItem>("AttachItem");
  UIViewManager::RegisterViewClass<MenuView>("MenuView");
  UIViewManager::RegisterViewClass<SettingsView>("SettingsView");
  UIViewManager::RegisterViewClass<TimeAttackSettings>("TimeAttackSettings");
  UIViewManager::RegisterViewClass<UploadDataSettings>("UploadDataSettings");
  UIViewManager::RegisterViewClass<CourseMapSettings>("CourseMapSettings");
  UIViewManager::RegisterViewClass<MessageSettingView>("MessageSettingView");
  UIViewManager::RegisterViewClass<LicenseView>("LicenseView");
  AttachmentThumbnails::Register();
}

}  // namespace game

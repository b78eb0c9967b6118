/*
 * Loads the texts and turns a text key into the string for the player's chosen language, falling
 * back to the key.
 */
#include "game/data/MasterTextCollection.h"

#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/DeviceLanguage.h"

namespace game {

MasterTextCollection MasterTextCollection::LoadFromJson(std::string_view jsonString) {
  MasterTextCollection collection;
  MasterCollectionBase::LoadFromJson(collection, jsonString);
  return collection;
}

std::string MasterTextCollection::Localize(std::string_view key) {
  // LoadFromJson fills the index but leaves ready false, so the first call rebuilds it once; this
  // is why Localize is not const.
  if (!ready) Init();
  const platform::SystemLanguage language = GamePlayerPrefs::GetLanguage();
  if (language == platform::SystemLanguage::English || language == platform::SystemLanguage::Japanese) {
    auto it = masterDictionary.find(key);
    if (it != masterDictionary.end()) {
      // Only a missing record falls back to the key; an empty translation is returned as it is.
      return language == platform::SystemLanguage::English ? it->second->english : it->second->japanese;
    }
    engine::Debug::LogWarning("{} not found", key);
  } else if (engine::Debug::logEnabled()) {
    engine::Debug::Write(
        "error", "Not Support : " + platform::DeviceLanguage::Name(platform::DeviceLanguage::Current()));
  }
  return std::string(key);
}

}  // namespace game

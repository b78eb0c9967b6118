/*
 * Loads the missions and picks out those of one group.
 */
#include "game/data/MasterMissionCollection.h"

namespace game {

MasterMissionCollection MasterMissionCollection::LoadFromJson(std::string_view jsonString) {
  MasterMissionCollection collection;
  MasterCollectionBase::LoadFromJson(collection, jsonString);
  return collection;
}

std::vector<const MasterMission*> MasterMissionCollection::GetByGroupId(int groupId) const {
  std::vector<const MasterMission*> missions;
  for (const MasterMission& mission : masterList) {
    // The pointers refer to elements of masterList, so they hold only while this collection lives
    // and its list is not changed.
    if (mission.groupId == groupId) missions.push_back(&mission);
  }
  return missions;
}

}  // namespace game

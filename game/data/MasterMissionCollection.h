#pragma once

#include <string_view>
#include <vector>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterMission.h"

namespace game {

class MasterMissionCollection : public MasterCollectionBase<int, MasterMission> {
 public:
  static MasterMissionCollection LoadFromJson(std::string_view jsonString);

  // The missions of one course, in data order; empty for a course without missions.
  std::vector<const MasterMission*> GetByGroupId(int groupId) const;
};

}  // namespace game

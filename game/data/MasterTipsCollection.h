#pragma once

#include <string_view>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterTips.h"

namespace game {

// Kept as a master format; the running game reads this content from its data table.
class MasterTipsCollection : public MasterCollectionBase<int, MasterTips> {
 public:
  static MasterTipsCollection LoadFromJson(std::string_view jsonString) {
    MasterTipsCollection collection;
    MasterCollectionBase::LoadFromJson(collection, jsonString);
    return collection;
  }
};

}  // namespace game

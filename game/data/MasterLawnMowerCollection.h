#pragma once

#include <string_view>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterLawnMower.h"

namespace game {

// Kept as a master format; the running game reads this content from its data table.
class MasterLawnMowerCollection : public MasterCollectionBase<int, MasterLawnMower> {
 public:
  static MasterLawnMowerCollection LoadFromJson(std::string_view jsonString) {
    MasterLawnMowerCollection collection;
    MasterCollectionBase::LoadFromJson(collection, jsonString);
    return collection;
  }
};

}  // namespace game

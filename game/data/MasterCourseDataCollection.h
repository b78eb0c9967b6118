#pragma once

#include <string_view>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterCourseData.h"

namespace game {

// Kept as a master format; the running game reads this content from its data table.
class MasterCourseDataCollection : public MasterCollectionBase<int, MasterCourseData> {
 public:
  static MasterCourseDataCollection LoadFromJson(std::string_view jsonString) {
    MasterCourseDataCollection collection;
    MasterCollectionBase::LoadFromJson(collection, jsonString);
    return collection;
  }
};

}  // namespace game

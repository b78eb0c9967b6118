#pragma once

#include <string_view>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterCourse.h"

namespace game {

// Kept as a master format; the running game reads this content from its data table.
class MasterCourseCollection : public MasterCollectionBase<int, MasterCourse> {
 public:
  static MasterCourseCollection LoadFromJson(std::string_view jsonString) {
    MasterCourseCollection collection;
    MasterCollectionBase::LoadFromJson(collection, jsonString);
    return collection;
  }
};

}  // namespace game

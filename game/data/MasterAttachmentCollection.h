#pragma once

#include <string_view>
#include <vector>

#include "game/data/MasterAttachment.h"
#include "game/data/MasterCollectionBase.h"

namespace game {

class MasterAttachmentCollection : public MasterCollectionBase<int, MasterAttachment> {
 public:
  static MasterAttachmentCollection LoadFromJson(std::string_view jsonString);

  // Every attachment in data order: the collection's own list, for reading.
  const std::vector<MasterAttachment>& GetList() const { return masterList; }
};

}  // namespace game

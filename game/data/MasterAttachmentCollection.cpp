/*
 * Builds the attachment collection from JSON through the shared base loader, which also indexes
 * it.
 */
#include "game/data/MasterAttachmentCollection.h"

namespace game {

MasterAttachmentCollection MasterAttachmentCollection::LoadFromJson(std::string_view jsonString) {
  MasterAttachmentCollection collection;
  MasterCollectionBase::LoadFromJson(collection, jsonString);
  return collection;
}

}  // namespace game

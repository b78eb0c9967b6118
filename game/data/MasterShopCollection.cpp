/*
 * Loads the shop entries and finds the one selling a given attachment.
 */
#include "game/data/MasterShopCollection.h"

namespace game {

MasterShopCollection MasterShopCollection::LoadFromJson(std::string_view jsonString) {
  MasterShopCollection collection;
  MasterCollectionBase::LoadFromJson(collection, jsonString);
  return collection;
}

const MasterShop* MasterShopCollection::GetByMasterAttachmentId(int masterAttachmentId) const {
  // Scans the list because the index is keyed by shop entry id, not by attachment id.
  for (const MasterShop& entry : masterList) {
    if (entry.attachmentId == masterAttachmentId) return &entry;
  }
  return nullptr;
}

}  // namespace game

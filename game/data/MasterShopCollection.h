#pragma once

#include <string_view>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterShop.h"

namespace game {

class MasterShopCollection : public MasterCollectionBase<int, MasterShop> {
 public:
  static MasterShopCollection LoadFromJson(std::string_view jsonString);

  // The first entry that sells the attachment, or null: such an attachment is not for sale.
  const MasterShop* GetByMasterAttachmentId(int masterAttachmentId) const;
};

}  // namespace game

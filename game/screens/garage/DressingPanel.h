#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace engine {
class RectTransform;
}

namespace game {

class AttachItem;
class LawnMower;

// The dressing room's list: the take-off entry, then one entry per attachment in master order. A tap
// fits an owned attachment (on the garage mower, in the store and on the server), offers one on sale
// for its price, or says the coins are short.
class DressingPanel : public engine::Component, public engine::ILayoutBindable {
 public:
  // An attachment with no shop record can never be bought.
  static constexpr int NOT_FOR_SALE_PRICE = 99999999;
  static constexpr int COLUMNS = 2;

  engine::RectTransform* container = nullptr;
  AttachItem* wearOutItem = nullptr;
  AttachItem* entryTemplate = nullptr;
  std::vector<AttachItem*> attachItemList;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();

  // The garage mower the model view shows, if there is one.
  static LawnMower* GarageMower();

 private:
  void OnAttach(int masterAttachId);
  void OnChangeAttachment(int masterAttachId);
  void OnShowPurchase(int masterAttachId);
  void UpdateAttachItem(int masterAttachmentId);
  void UpdateFitted();
  void Clear();
  AttachItem* MakeEntry(int index);
  void Arrange();
};

}  // namespace game

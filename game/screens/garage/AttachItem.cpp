#include "game/screens/garage/AttachItem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/CoinDisplay.h"

namespace game {

void AttachItem::Bind(engine::LayoutBinder& b) {
  button = b.RequireIn<CustomButton>(gameObject(), "", "CustomButton");
  icon = b.RequireIn<engine::Image>(gameObject(), "Icon", "Image");
  nameText = b.RequireIn<UIText>(gameObject(), "Name", "UIText");
  if (auto* price = b.RequireIn<engine::RectTransform>(gameObject(), "Price", "RectTransform"))
    purcahseRoot = price->gameObject();
  priceText = b.RequireIn<UIText>(gameObject(), "Price/Value", "UIText");
  if (engine::Transform* fitted = transform().Find("Fitted")) fittedMark = fitted->gameObject();
}

void AttachItem::Init(const std::string& name, const MasterAttachment* attachment,
                      std::function<void(int)> push) {
  onPush = std::move(push);
  master = attachment;
  nameText->setText(name);
  if (master != nullptr)
    icon->sprite = engine::Resources::Load<engine::Sprite>(
        fmt::format("Decoration/thumbnail/{0}", master->thumbnailName));
  button->onClickAction.emplace([this] { OnPush(); }, ButtonSE::OK, 1.0f);
  if (master != nullptr) UpdatePurchase(master->id);
}

void AttachItem::InitWearOut(std::function<void(int)> push) {
  nameText->setText(Localize("dress_take_off_button"));
  onPush = std::move(push);
  master = nullptr;
  button->onClickAction.emplace([this] { OnPush(); }, ButtonSE::OK, 1.0f);
}

void AttachItem::OnPush() {
  if (onPush) onPush(AttachmentId());
}

void AttachItem::UpdatePurchase(int attachmentId) {
  if (master == nullptr || master->id != attachmentId) return;
  if (GamePlayerPrefs::IsPurchased(attachmentId)) {
    purcahseRoot->SetActive(false);
    return;
  }
  const MasterShopCollection* shop = DataManager::Instance().MasterShopCollection();
  if (const MasterShop* entry = shop ? shop->GetByMasterAttachmentId(attachmentId) : nullptr) {
    purcahseRoot->SetActive(true);
    priceText->setText(FormatCoins(entry->price));
  }
}

void AttachItem::UpdateFitted(int currentAttachmentId) {
  if (fittedMark != nullptr) fittedMark->SetActive(AttachmentId() == currentAttachmentId);
}

}  // namespace game

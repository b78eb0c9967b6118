#include "game/screens/garage/DressingPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Sequence.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterTextCollection.h"
#include "game/looks/MowerModel.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/screens/garage/AttachItem.h"
#include "game/screens/garage/CoinDisplay.h"
#include "game/screens/garage/GarageLedger.h"
#include "game/screens/list/LayoutTemplate.h"
#include "game/server/SaveAttachment.h"
#include "game/services/Utility.h"

namespace game {

namespace {

constexpr const char* kLayout = "UI/Views/dressingRoomView";
constexpr float kGap = 18.0f;  // between the cards and round them

}  // namespace

void DressingPanel::Bind(engine::LayoutBinder& b) {
  container = b.RequireIn<engine::RectTransform>(gameObject(), "List/Content", "RectTransform");
  wearOutItem = b.RequireIn<AttachItem>(gameObject(), "WearOut", "AttachItem");
  entryTemplate = b.RequireIn<AttachItem>(gameObject(), "List/Content/Entry", "AttachItem");
}

void DressingPanel::Init() {
  Clear();
  wearOutItem->InitWearOut([this](int id) { OnAttach(id); });
  const MasterAttachmentCollection* attachments = DataManager::Instance().MasterAttachmentCollection();
  if (attachments != nullptr) {
    int index = 0;
    for (const MasterAttachment& attachment : attachments->GetList()) {
      AttachItem* item = MakeEntry(index++);
      if (item == nullptr) continue;
      item->Init(Localize(attachment.name), &attachment, [this](int id) { OnAttach(id); });
      attachItemList.push_back(item);
    }
  }
  Arrange();
  UpdateFitted();
}

AttachItem* DressingPanel::MakeEntry(int index) {
  if (index == 0) return entryTemplate;
  // The template entry's node in the view's layout, which every further entry is built from.
  static const nlohmann::json node = LayoutTemplate(kLayout, "Panel/List/Content/Entry");
  if (node.is_null()) return nullptr;
  engine::LayoutLoader::Result made =
      engine::LayoutLoader::Build(node, container->gameObject(), kLayout, "Entry");
  if (made.root == nullptr) {
    engine::Debug::LogError("dressing room entry: {}", made.error);
    return nullptr;
  }
  made.root->transform().setLocalScale(glm::vec3(1.0f));
  return made.root->GetComponent<AttachItem>();
}

// Two cards to a row, in master order from the top left; the list scrolls over the rows.
void DressingPanel::Arrange() {
  const auto* card = entryTemplate->gameObject()->GetComponent<engine::RectTransform>();
  const glm::vec2 size = card->sizeDelta;
  for (std::size_t i = 0; i < attachItemList.size(); ++i) {
    auto* rt = attachItemList[i]->gameObject()->GetComponent<engine::RectTransform>();
    const float column = static_cast<float>(i % COLUMNS);
    const float row = static_cast<float>(i / COLUMNS);
    rt->anchoredPosition = {kGap + column * (size.x + kGap), kGap + row * (size.y + kGap)};
  }
  const std::size_t rows = (attachItemList.size() + COLUMNS - 1) / COLUMNS;
  container->sizeDelta.y = kGap + static_cast<float>(rows) * (size.y + kGap);
}

void DressingPanel::Clear() {
  // The template is the first entry and stays for the next Init; the copies go.
  for (AttachItem* item : attachItemList)
    if (item != entryTemplate && engine::IsAlive(item)) engine::Destroy(item->gameObject());
  attachItemList.clear();
}

void DressingPanel::OnAttach(int id) {
  const int coin = GamePlayerPrefs::GetCoin();
  const MasterShopCollection* shop = DataManager::Instance().MasterShopCollection();
  const MasterShop* entry = shop ? shop->GetByMasterAttachmentId(id) : nullptr;
  const int price = entry != nullptr ? entry->price : NOT_FOR_SALE_PRICE;
  if (id == 0 || GamePlayerPrefs::IsPurchased(id)) {
    OnChangeAttachment(id);
  } else if (price <= coin) {
    OnShowPurchase(id);
  } else {
    Utility::ShowOkMessage(Localize("shop_buy_fail_title"), Localize("ads_lack_of_coin_0001"), nullptr);
  }
}

LawnMower* DressingPanel::GarageMower() {
  UIView* modelView = UIViewManager::Instance().GetView(UIViewName::modelView);
  if (modelView == nullptr) return nullptr;
  return modelView->gameObject()->GetComponentInChildren<LawnMower>(true);
}

void DressingPanel::OnChangeAttachment(int id) {
  if (LawnMower* mower = GarageMower()) {
    if (MowerRig* rig = MowerRig::Of(*mower))
      rig->Attach(id);
    else if (auto* model = mower->gameObject()->GetComponentInChildren<MowerModel>(true))
      model->Attach(id);
  }
  GamePlayerPrefs::SetCurrentAttachment(id);
  SaveAttachment::Save(GamePlayerPrefs::GetUserId(), id);
  UpdateFitted();
}

void DressingPanel::OnShowPurchase(int id) {
  const MasterShopCollection* shop = DataManager::Instance().MasterShopCollection();
  const MasterShop* entry = shop ? shop->GetByMasterAttachmentId(id) : nullptr;
  const MasterAttachmentCollection* attachments = DataManager::Instance().MasterAttachmentCollection();
  const MasterAttachment* attachment = attachments ? attachments->Get(id) : nullptr;
  if (entry == nullptr || attachment == nullptr) return;
  MasterTextCollection* texts = DataManager::Instance().MasterTextCollection();
  if (texts == nullptr) return;
  const std::string name = texts->Localize(attachment->name);
  const int price = entry->price;
  const std::string message = texts->LocalizeFormat("shop_buy_confirm_desc", name, FormatCoins(price));
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  engine::Ref<DressingPanel> self(this);
  popup->Init(
      Localize("shop_buy_confirm_title"), message,
      [self, id, price, name] {
        DressingPanel* panel = self.get();
        if (panel == nullptr || !GarageLedger::BuyAttachment(id, price)) return;
        panel->UpdateAttachItem(id);
        RefreshGlobalCoins();
        // The confirmation closes once this returns; the news opens in a popup of its own after it.
        panel->StartSequence([](std::string boughtName) -> engine::Sequence {
          co_await engine::WaitUntil(
              [] { return UIViewManager::Instance().GetView(UIViewName::popupView) == nullptr; });
          MasterTextCollection* texts = DataManager::Instance().MasterTextCollection();
          if (texts == nullptr) co_return;
          Utility::ShowOkMessage(Localize("shop_buy_success_title"),
                                 texts->LocalizeFormat("shop_buy_success_desc", boughtName), nullptr);
        }(name));
      },
      nullptr);
  popup->SetYesNo();
  popup->SetTextAlign(PopupView::Layout::Center);
}

void DressingPanel::UpdateAttachItem(int id) {
  for (AttachItem* item : attachItemList) item->UpdatePurchase(id);
}

void DressingPanel::UpdateFitted() {
  const int current = GamePlayerPrefs::GetCurrentAttachment();
  wearOutItem->UpdateFitted(current);
  for (AttachItem* item : attachItemList) item->UpdateFitted(current);
}

}  // namespace game

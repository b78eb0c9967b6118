#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITexture.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/looks/MowerModel.h"
#include "game/mower/LawnMower.h"
#include "game/race/MowerRig.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/garage/AttachItem.h"
#include "game/screens/garage/CoinDisplay.h"
#include "game/screens/garage/DressingPanel.h"
#include "game/screens/garage/DressingRoomView.h"
#include "game/server/Communication.h"
#include "game/server/GetAttachment.h"
#include "tests/integration/screens/garage/GarageWorld.h"

namespace {

using game::AttachItem;
using game::DressingRoomView;
using game::GamePlayerPrefs;
using mowrace::test::GarageWorld;

// The entry of attachment `id` in the open dressing room.
AttachItem* Entry(DressingRoomView& view, int id) {
  for (AttachItem* item : view.dressingPanel->attachItemList)
    if (item->AttachmentId() == id) return item;
  return nullptr;
}

std::string AttachmentName(int id) {
  return game::Localize(game::DataManager::Instance().MasterAttachmentCollection()->Get(id)->name);
}

// What the game server holds as the player's attachment.
int ServerAttachment(GarageWorld& world, int userId) {
  // The post is fire and forget; it has landed once nothing is in flight.
  world.FramesUntil([] { return game::Communication::Instance()->InFlight() == 0; });
  std::optional<int> id;
  game::GetAttachment::Get(userId, [&](std::int64_t code, int attachmentId) {
    EXPECT_EQ(code, 200);
    id = attachmentId;
  });
  world.FramesUntil([&] { return id.has_value(); });
  return id.value_or(-1);
}

engine::GameObject* FittedModel(game::LawnMower& mower) {
  game::MowerModel* model = game::MowerRig::Of(mower)->mowerModel.get();
  return model != nullptr ? model->attachment.get() : nullptr;
}

TEST(DressingRoomViewTest, EveryAttachmentIsListedWithItsOwnThumbnailAndPriceTag) {
  GarageWorld world({});
  auto* view = world.Open<DressingRoomView>("dressingRoomView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  const auto& attachments = game::DataManager::Instance().MasterAttachmentCollection()->GetList();
  ASSERT_EQ(view->dressingPanel->attachItemList.size(), attachments.size());
  EXPECT_EQ(view->dressingPanel->wearOutItem->nameText->text(), game::Localize("dress_take_off_button"));
  const game::MasterShopCollection* shop = game::DataManager::Instance().MasterShopCollection();
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    SCOPED_TRACE(attachments[i].assetName);
    AttachItem* item = view->dressingPanel->attachItemList[i];
    EXPECT_EQ(item->AttachmentId(), attachments[i].id) << "in master order";
    EXPECT_EQ(item->nameText->text(), game::Localize(attachments[i].name));
    ASSERT_TRUE(item->icon->sprite && item->icon->sprite->texture) << "drawn from the attachment's model";
    EXPECT_TRUE(item->purcahseRoot->activeSelf());
    EXPECT_EQ(item->priceText->text(),
              game::FormatCoins(shop->GetByMasterAttachmentId(attachments[i].id)->price));
  }
}

// Buying with exactly the price, the price tag going, fitting it on the garage mower and on the server,
// and taking it off again; a dearer one is refused with the coins untouched.
TEST(DressingRoomViewTest, BuyFitAndTakeOffReachTheMowerTheStoreAndTheServer) {
  constexpr int kCone = 2;      // 80 coins
  constexpr int kUmbrella = 3;  // 100 coins
  GarageWorld world({.embeddedServer = true, .coins = 80});
  const int userId = world.Register("Hana");
  ASSERT_GT(userId, 0);
  game::LawnMower* mower = world.OpenModelViewWithMower();
  ASSERT_NE(mower, nullptr);
  auto* view = world.Open<DressingRoomView>("dressingRoomView");
  ASSERT_NE(view, nullptr);
  int closed = 0;
  view->Init([&] { ++closed; });
  world.Frame();

  world.Tap(Entry(*view, kUmbrella)->button);
  ASSERT_NE(world.Popup(), nullptr);
  EXPECT_EQ(world.Popup()->title->text(), game::Localize("shop_buy_fail_title"));
  EXPECT_EQ(world.Popup()->text->text(), game::Localize("ads_lack_of_coin_0001"));
  world.AnswerPopup(true);
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 80);
  EXPECT_FALSE(GamePlayerPrefs::IsPurchased(kUmbrella));

  world.FrameSeconds(1.1f);
  world.Tap(Entry(*view, kCone)->button);
  game::PopupView* confirm = world.Popup();
  ASSERT_NE(confirm, nullptr) << "a price equal to the balance is enough";
  EXPECT_EQ(confirm->title->text(), game::Localize("shop_buy_confirm_title"));
  EXPECT_NE(confirm->text->text().find(AttachmentName(kCone)), std::string::npos);
  EXPECT_NE(confirm->text->text().find("80"), std::string::npos);
  world.AnswerPopup(true);
  world.Frame(3);
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 0);
  EXPECT_TRUE(GamePlayerPrefs::IsPurchased(kCone));
  EXPECT_FALSE(Entry(*view, kCone)->purcahseRoot->activeSelf()) << "its price tag is gone";
  ASSERT_NE(world.Popup(), nullptr) << "the purchase is confirmed";
  EXPECT_EQ(world.Popup()->title->text(), game::Localize("shop_buy_success_title"));
  EXPECT_NE(world.Popup()->text->text().find(AttachmentName(kCone)), std::string::npos);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 0) << "a bought attachment is not fitted by itself";
  world.AnswerPopup(true);
  EXPECT_EQ(world.Popup(), nullptr);

  world.FrameSeconds(1.1f);
  world.Tap(Entry(*view, kCone)->button);
  EXPECT_EQ(world.Popup(), nullptr) << "an owned attachment is fitted, never bought twice";
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), kCone);
  world.Frame(2);
  ASSERT_NE(FittedModel(*mower), nullptr) << "the garage mower wears it";
  EXPECT_EQ(FittedModel(*mower)->name(), "TrafficCone");
  EXPECT_TRUE(Entry(*view, kCone)->fittedMark->activeSelf());
  EXPECT_EQ(ServerAttachment(world, userId), kCone);

  world.FrameSeconds(1.1f);
  world.Tap(view->dressingPanel->wearOutItem->button);
  world.Frame(2);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 0);
  EXPECT_EQ(FittedModel(*mower), nullptr);
  EXPECT_FALSE(Entry(*view, kCone)->fittedMark->activeSelf());
  EXPECT_TRUE(view->dressingPanel->wearOutItem->fittedMark->activeSelf());
  EXPECT_EQ(ServerAttachment(world, userId), 0);

  world.Tap(view->closeButton);
  EXPECT_EQ(closed, 1);
}

// With the keys alone: the arrows walk the two columns of cards as they are drawn (down stays in its
// column, right goes to the card beside), the list follows, and after a purchase the keys are back on
// the card bought, so the next Enter fits it rather than closing the room.
TEST(DressingRoomViewTest, KeysWalkTheCardsAndComeBackToTheOneBought) {
  GarageWorld world({.coins = 1000});
  auto* view = world.Open<DressingRoomView>("dressingRoomView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame(30);
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  const std::vector<AttachItem*>& cards = view->dressingPanel->attachItemList;
  ASSERT_GE(cards.size(), 6u);
  auto focusedCard = [&]() -> int {
    for (size_t i = 0; i < cards.size(); ++i)
      if (keys->focused() == cards[i]->button) return static_cast<int>(i);
    if (keys->focused() == view->dressingPanel->wearOutItem->button) return -1;
    if (keys->focused() == view->closeButton) return -2;
    return -3;
  };
  keys->SetFocus(view->dressingPanel->wearOutItem->button);
  const struct {
    engine::KeyCode key;
    int card;  // -1 the take-off entry, -2 the close button
  } walk[] = {
      {engine::KeyCode::DownArrow, 0},  {engine::KeyCode::RightArrow, 1}, {engine::KeyCode::DownArrow, 3},
      {engine::KeyCode::DownArrow, 5},  {engine::KeyCode::LeftArrow, 4},  {engine::KeyCode::UpArrow, 2},
      {engine::KeyCode::RightArrow, 3}, {engine::KeyCode::UpArrow, 1},    {engine::KeyCode::UpArrow, -1},
      {engine::KeyCode::UpArrow, -2},   {engine::KeyCode::DownArrow, -1}, {engine::KeyCode::DownArrow, 0},
      {engine::KeyCode::DownArrow, 2},  {engine::KeyCode::DownArrow, 4},
  };
  for (const auto& step : walk) {
    world.Key(step.key);
    world.Frame(2);
    EXPECT_EQ(focusedCard(), step.card) << "key " << static_cast<int>(step.key);
  }
  // Card 4 is on the third row, below the first screenful: the list has followed.
  const engine::PixelRect& list = view->dressingPanel->container->gameObject()
                                      ->transform()
                                      .parent()
                                      ->gameObject()
                                      ->GetComponent<engine::RectTransform>()
                                      ->screenRect();
  const engine::PixelRect& card = cards[4]->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_GE(card.y, list.y - 0.5f);
  EXPECT_LE(card.y + card.h, list.y + list.h + 0.5f);

  const int id = cards[4]->AttachmentId();
  ASSERT_FALSE(GamePlayerPrefs::IsPurchased(id));
  world.Key(engine::KeyCode::Return);  // the offer
  world.Frame(30);
  ASSERT_NE(world.Popup(), nullptr);
  EXPECT_EQ(world.Popup()->title->text(), game::Localize("shop_buy_confirm_title"));
  // The question starts on no, so a stray Enter spends nothing; the arrows go over to yes.
  EXPECT_EQ(keys->focused(), world.Popup()->noButton);
  for (engine::KeyCode side : {engine::KeyCode::RightArrow, engine::KeyCode::LeftArrow})
    if (keys->focused() != world.Popup()->yesButton) world.Key(side);
  ASSERT_EQ(keys->focused(), world.Popup()->yesButton);
  world.Key(engine::KeyCode::Return);
  ASSERT_TRUE(world.FramesUntil([&] {
    return world.Popup() != nullptr &&
           world.Popup()->title->text() == game::Localize("shop_buy_success_title");
  }));
  EXPECT_TRUE(GamePlayerPrefs::IsPurchased(id));
  world.Frame(30);
  world.Key(engine::KeyCode::Return);  // OK
  ASSERT_TRUE(world.FramesUntil([&] { return world.Popup() == nullptr; }));
  world.Frame(2);
  EXPECT_EQ(focusedCard(), 4) << "the keys are back on the card bought";
  world.FrameSeconds(1.1f);
  world.Key(engine::KeyCode::Return);
  world.Frame(2);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), id) << "Enter fits it";
  EXPECT_TRUE(view->gameObject()->activeInHierarchy()) << "the room is still open";
}

// With no model view (or no mower on it) the choice is still stored.
TEST(DressingRoomViewTest, FittingWithoutAGarageMowerStillStoresTheChoice) {
  GarageWorld world({});
  GamePlayerPrefs::Purchase(1);
  GamePlayerPrefs::SetCoin(100);
  auto* view = world.Open<DressingRoomView>("dressingRoomView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  EXPECT_FALSE(Entry(*view, 1)->purcahseRoot->activeSelf()) << "owned: no price tag";
  world.Tap(Entry(*view, 1)->button);
  EXPECT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 1);
  EXPECT_EQ(game::DressingPanel::GarageMower(), nullptr);
}

// What is fitted in the dressing room is what the mower wears in the next race.
TEST(DressingRoomViewTest, TheFittedAttachmentRidesInTheNextRace) {
  GarageWorld world({});
  GamePlayerPrefs::Purchase(1);
  auto* view = world.Open<DressingRoomView>("dressingRoomView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  world.Tap(Entry(*view, 1)->button);
  ASSERT_EQ(GamePlayerPrefs::GetCurrentAttachment(), 1);

  game::RaceData data;
  data.trackSceneName = "Track0001";
  auto race = std::make_shared<game::RaceScene>();
  race->Setup(data);
  game::GameSceneManager::Instance()->ChangeScene(race, false);
  game::LawnMower* mower = nullptr;
  world.FramesUntil([&] {
    mower = engine::FindObjectOfType<game::LawnMower>();
    return mower != nullptr && FittedModel(*mower) != nullptr;
  });
  ASSERT_NE(mower, nullptr);
  ASSERT_NE(FittedModel(*mower), nullptr);
  EXPECT_EQ(FittedModel(*mower)->name(), "StrawHat");
}

TEST(DressingRoomViewTest, PricesShowThousandsSeparators) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1500, "1,500"}, {99999999, "99,999,999"}};
  for (const auto& c : cases) EXPECT_EQ(game::FormatCoins(c.value), c.text);
}

}  // namespace

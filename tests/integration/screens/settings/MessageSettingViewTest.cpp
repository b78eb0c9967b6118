#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/InputField.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/server/Communication.h"
#include "game/server/GetMessage.h"
#include "tests/integration/screens/garage/GarageWorld.h"

namespace {

using game::GamePlayerPrefs;
using game::MessageSettingView;
using mowrace::test::GarageWorld;

std::optional<game::GetMessage::MessageSet> ServerMessages(GarageWorld& world, int userId) {
  // The save is fire and forget; it has landed once nothing is in flight.
  world.FramesUntil([] { return game::Communication::Instance()->InFlight() == 0; });
  std::optional<game::GetMessage::MessageSet> set;
  bool done = false;
  game::GetMessage::Get(userId, [&](std::int64_t, std::optional<game::GetMessage::MessageSet> s) {
    set = std::move(s);
    done = true;
  });
  world.FramesUntil([&] { return done; });
  return set;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Saving asks first, naming the price: no pays nothing and keeps the screen; yes pays 10 coins once,
// stores the three messages, posts them to the server and says so, and that notice's OK closes the
// screen. A second tap on save in the same moment asks and pays nothing more.
TEST(MessageSettingViewTest, SavingAsksPaysTenCoinsOnceStoresPostsAndSaysSo) {
  GarageWorld world({.embeddedServer = true, .coins = 100});
  const int userId = world.Register("Hana");
  ASSERT_GT(userId, 0);
  auto* view = world.Open<MessageSettingView>("messageSettingView");
  ASSERT_NE(view, nullptr);
  int closed = 0;
  view->Init([&] { ++closed; });
  world.Frame();
  EXPECT_EQ(view->coinValueText->text(), "10");
  view->beforeStartMessageInput->setText("Watch me <b>go</b>");
  view->startMessageInput->setText("行くぞ！");
  view->goalMessageInput->setText("");
  world.Tap(view->saveButton);
  ASSERT_NE(world.Popup(), nullptr) << "the price is asked about first";
  EXPECT_EQ(world.Popup()->title->text(), game::Localize("menu_message_title"));
  EXPECT_EQ(world.Popup()->text->text(), "Save your race messages for 10 coins?");
  world.AnswerPopup(false);
  world.Frame(2);
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 100);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, "?"), "?");

  world.FrameSeconds(1.1f);
  world.Tap(view->saveButton);
  world.Tap(view->saveButton);
  ASSERT_NE(world.Popup(), nullptr);
  world.AnswerPopup(true);
  world.Frame(2);
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 90);
  ASSERT_NE(world.Popup(), nullptr) << "the save is told";
  EXPECT_EQ(world.Popup()->text->text(), "Your race messages were saved. 10 coins were used.");
  EXPECT_EQ(closed, 0) << "the screen waits for the notice";
  world.AnswerPopup(true);
  world.Frame(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 90);
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::BEFORE_START_MESSAGE_KEY, "?"), "Watch me <b>go</b>");
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, "?"), "行くぞ！");
  EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, "?"), "");
  EXPECT_EQ(ServerMessages(world, userId),
            game::GetMessage::MessageSet("Watch me <b>go</b>", "行くぞ！", ""));
}

TEST(MessageSettingViewTest, RevertPutsTheStoredMessageBack) {
  GarageWorld world({});
  GamePlayerPrefs::SetString(GamePlayerPrefs::GOAL_MESSAGE_KEY, "GG");
  auto* view = world.Open<MessageSettingView>("messageSettingView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  EXPECT_EQ(view->goalMessageInput->text(), "GG");
  view->goalMessageInput->setText("changed");
  view->startMessageInput->setText("also changed");
  world.Tap(view->revertGoalMessageButton);
  EXPECT_EQ(view->goalMessageInput->text(), "GG");
  EXPECT_EQ(view->startMessageInput->text(), "also changed");
  EXPECT_EQ(GamePlayerPrefs::GetCoin(), 100);
}

// Short of coins: the video offer; a watched video pays the save (balance stops at 0), anything else
// keeps both the old messages and the coins.
TEST(MessageSettingViewTest, ShortOfCoinsTheWatchedVideoPaysTheSave) {
  const struct {
    const char* name;
    bool yes;
    bool watched;
    std::string stored;
    int coins;
  } cases[] = {{"watched", true, true, "new", 0},
               {"skipped", true, false, "old", 4},
               {"declined", false, false, "old", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageWorld world({.coins = 4});
    GamePlayerPrefs::SetString(GamePlayerPrefs::START_MESSAGE_KEY, "old");
    auto* view = world.Open<MessageSettingView>("messageSettingView");
    ASSERT_NE(view, nullptr);
    view->Init(nullptr);
    world.Frame();
    view->startMessageInput->setText("new");
    world.Tap(view->saveButton);
    ASSERT_NE(world.Popup(), nullptr);
    EXPECT_EQ(world.Popup()->title->text(), game::Localize("menu_message_title"));
    world.AnswerPopup(c.yes);
    if (c.yes) world.WatchClip(c.watched);
    world.Frame(2);
    EXPECT_EQ(GamePlayerPrefs::GetString(GamePlayerPrefs::START_MESSAGE_KEY, "?"), c.stored);
    EXPECT_EQ(GamePlayerPrefs::GetCoin(), c.coins);
  }
}

// What reaches the store and the server: at most 64 code points, no control characters, whole UTF-8.
TEST(MessageSettingViewTest, MessagesAreLimitedAndCleaned) {
  const struct {
    std::string typed;
    std::string kept;
  } cases[] = {
      {"Go!", "Go!"},
      {"tab\there\nnew\x7fline", "tabherenewline"},
      {Repeat("a", 80), Repeat("a", 64)},
      {Repeat("芝", 70), Repeat("芝", 64)},
      {"cut \xE8\x8A", "cut "},
      {"\xFF\xFEok", "ok"},
      {"<color=red>x</color> & \"q\"", "<color=red>x</color> & \"q\""},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageSettingView::CleanMessage(c.typed), c.kept) << c.typed;
}

}  // namespace

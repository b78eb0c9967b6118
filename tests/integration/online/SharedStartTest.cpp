#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/mower/LawnMower.h"
#include "game/online/MowerPlates.h"
#include "tests/integration/online/OnlineWorld.h"

namespace mowrace::test {
namespace {

// Both players count down against the shared clock, each in its own frames: the frame in which each
// sees the start time reached is the frame its mower goes. They must go within one frame of each other.
TEST(SharedStart, TwoPlayersStartWithinOneFrameOfTheHostsStartTime) {
  OnlineWorld world;
  OnlinePlayer& host = world.AddPlayer("alice", 101, 0);
  OnlinePlayer& guest = world.AddPlayer("bob", 202, 0);
  ASSERT_TRUE(world.Meet(host, guest));
  ASSERT_TRUE(host.session->IsMasterClient());
  // Every player calls it after its set-up; only the host's call sends.
  guest.vs->SendStartTime();
  host.vs->SendStartTime();
  ASSERT_TRUE(world.RunUntil([&] { return host.startTimes.size() == 1 && guest.startTimes.size() == 1; }));
  world.RunFor(0.2);
  ASSERT_EQ(host.startTimes.size(), 1u);
  ASSERT_EQ(guest.startTimes.size(), 1u);
  EXPECT_EQ(host.startTimes[0], guest.startTimes[0]);
  EXPECT_EQ(guest.session->state, game::RoomSessionManager::State::EnterCourse);
  const double start = host.startTimes[0];
  EXPECT_GT(start - host.vs->GetTime(), 4.0);

  // Each frame the two clocks are read as each race would read them; a frame is 1/60 s of real time.
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> hostGo, guestGo;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  double worstDisagreement = 0.0;
  while ((!hostGo || !guestGo) && Clock::now() < deadline) {
    const auto frameStart = Clock::now();
    world.engine().Frame(OnlineWorld::kDt);
    const double h = host.vs->GetTime();
    const double g = guest.vs->GetTime();
    worstDisagreement = std::max(worstDisagreement, std::abs(h - g));
    if (!hostGo && h >= start) hostGo = Clock::now();
    if (!guestGo && g >= start) guestGo = Clock::now();
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
  ASSERT_TRUE(hostGo && guestGo);
  const double apart = std::abs(std::chrono::duration<double>(*hostGo - *guestGo).count());
  EXPECT_LE(apart, 1.0 / 60.0) << "the clocks disagreed by up to " << worstDisagreement << " s";
  EXPECT_LT(worstDisagreement, 1.0 / 60.0);
}

// Each player's own mower streams its position; the other side's copy follows it, carries its owner's
// name, wears the registered attachment's body and mows the local field once the race is released.
TEST(SharedStart, EachSideSeesTheOthersMowerFollowItsOwner) {
  OnlineWorld world;
  OnlinePlayer& host = world.AddPlayer("alice", 101, 3);
  OnlinePlayer& guest = world.AddPlayer("bob", 202, 5);
  ASSERT_TRUE(world.Meet(host, guest));
  host.vs->EnterStage(nullptr);
  guest.vs->EnterStage(nullptr);
  ASSERT_TRUE(world.RunUntil([&] {
    return !host.vs->otherPlayerIdAttachmentIdDictionary.empty() &&
           !guest.vs->otherPlayerIdAttachmentIdDictionary.empty();
  }));
  EXPECT_EQ(host.vs->otherPlayerIdAttachmentIdDictionary.at(guest.session->LocalPlayerNumber()), 5);

  game::LawnMower* hostMower = host.vs->Spawn();
  game::LawnMower* guestMower = guest.vs->Spawn();
  ASSERT_NE(hostMower, nullptr);
  ASSERT_NE(guestMower, nullptr);
  hostMower->transform().setPosition({2.0f, 0.0f, 3.0f});
  guestMower->transform().setPosition({6.0f, 0.0f, 3.0f});
  ASSERT_TRUE(world.RunUntil([&] {
    return host.vs->RemoteMower(guest.session->LocalPlayerNumber()) != nullptr &&
           guest.vs->RemoteMower(host.session->LocalPlayerNumber()) != nullptr;
  }));

  auto* stage = engine::GameObject::Create("Stage")->AddComponent<game::Stage>();
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), 12, 6, 1.0f);
  const game::LawnMowerData& data =
      game::DataManager::Instance().lawnMowerDataTable.lawnMowerDataList.front();
  int dressed = -2;
  guest.vs->dressOtherMower = [&](game::LawnMower&, int attachmentId) { dressed = attachmentId; };
  host.vs->SetupOtherMowerList(data, *stage, true);
  guest.vs->SetupOtherMowerList(data, *stage, true);
  ASSERT_EQ(host.vs->otherMowerList.size(), 1u);
  ASSERT_EQ(guest.vs->otherMowerList.size(), 1u);
  EXPECT_EQ(dressed, 3);
  game::LawnMower* copyOfHost = guest.vs->otherMowerList[0].get();
  game::LawnMower* copyOfGuest = host.vs->otherMowerList[0].get();
  EXPECT_EQ(copyOfHost->netPlayerId, host.session->LocalPlayerNumber());
  EXPECT_FALSE(copyOfHost->isLocallyControlled);
  EXPECT_EQ(copyOfHost->gameObject()->tag(), "Mower");
  EXPECT_EQ(copyOfHost->playerName, "alice");
  EXPECT_EQ(copyOfGuest->playerName, "bob");
  // The plates draw the names over the copies.
  world.RunFor(0.1);
  auto* plates = copyOfGuest->gameObject()->GetComponent<game::MowerPlates>();
  ASSERT_NE(plates, nullptr);
  EXPECT_EQ(plates->nameText()->text(), "bob");

  host.vs->GoOtherMower();
  guest.vs->GoOtherMower();
  // The owner drives along; the copy on the other side follows within a few updates.
  for (int i = 0; i < 30; ++i) {
    hostMower->transform().setPosition({2.0f + i * 0.2f, 0.0f, 3.0f});
    world.RunFor(1.0 / 30.0);
  }
  ASSERT_TRUE(world.RunUntil(
      [&] {
        return glm::distance(copyOfHost->transform().position(), hostMower->transform().position()) < 1e-3f;
      },
      3.0));
  EXPECT_NEAR(copyOfGuest->transform().position().x, 6.0f, 1e-3f);

  guest.vs->ShowGoalMessageOtherMower("");
  EXPECT_FALSE(copyOfHost->messageShown());
  guest.vs->ShowGoalMessageOtherMower("gg");
  EXPECT_TRUE(copyOfHost->messageShown());
  guest.vs->HideMessageOtherMower();
  EXPECT_FALSE(copyOfHost->messageShown());
}

}  // namespace
}  // namespace mowrace::test

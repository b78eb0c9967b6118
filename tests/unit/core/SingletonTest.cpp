/*
 * Checks the two ways of reaching a single shared object. The first builds the object on demand
 * and must build just one even when two threads ask together; the second looks up a component that
 * already lives in the engine and returns null when there is none.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "game/base/Singleton.h"
#include "game/base/SingletonComponent.h"

namespace {

struct SlowToBuild : game::Singleton<SlowToBuild> {
  // Static, so it counts across objects and would reveal a second construction; atomic, because
  // two threads might construct at the same moment.
  static inline std::atomic<int> constructed{0};
  SlowToBuild() {
    ++constructed;
    // Widen the window in which a second thread could slip past an unlocked check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

TEST(SingletonTest, TwoThreadsAskingAtOnceGetTheSameObject) {
  SlowToBuild::ResetInstance();
  SlowToBuild::constructed = 0;
  // Both threads spin on this flag, so their calls to Instance fall close together instead of
  // being spread out by thread start-up.
  std::atomic<bool> go{false};
  SlowToBuild* seen[2] = {nullptr, nullptr};
  std::thread a([&] {
    while (!go) {
    }
    seen[0] = &SlowToBuild::Instance();
  });
  std::thread b([&] {
    while (!go) {
    }
    seen[1] = &SlowToBuild::Instance();
  });
  go = true;
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(SlowToBuild::constructed, 1);
  SlowToBuild::ResetInstance();
}

struct Manager : game::SingletonComponent<Manager> {};

TEST(SingletonComponentTest, FindsTheLiveComponentAndNeverCreatesOne) {
  engine::Engine engine;
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* first = engine::GameObject::Create("first")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  // A second live component must not displace the one already found.
  auto* second = engine::GameObject::Create("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);  // cached while alive
  engine::Destroy(first->gameObject());
  engine.Frame(0.016f);
  EXPECT_EQ(Manager::Instance(), second);  // looked up again once destroyed
  engine::Destroy(second->gameObject());
  engine.Frame(0.016f);
  EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace

#pragma once

#include <functional>

#include "game/data/LocalDateTime.h"
#include "game/screens/event/EventView.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace mowrace::test {

// Opens "eventView" for `courseId` as the menu does (or as a race's end does) and waits for its first page.
game::EventView* OpenEvent(RankingWorld& w, int courseId, bool afterRace = false);
bool WaitPage(RankingWorld& w, game::EventView* view);

// Sets the game's clock for one scope and puts the one before back after it.
class EventClock {
 public:
  explicit EventClock(const game::LocalDateTime& at) : before_(game::LocalDateTime::clock) {
    game::LocalDateTime::clock = [at] { return at; };
  }
  ~EventClock() { game::LocalDateTime::clock = before_; }

 private:
  std::function<game::LocalDateTime()> before_;
};

}  // namespace mowrace::test

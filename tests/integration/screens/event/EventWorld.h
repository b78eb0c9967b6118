#pragma once

#include <functional>

#include "game/data/LocalDateTime.h"
#include "game/screens/event/EventView.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace mowrace::test {

// Opens "eventView" for `courseId` as the menu does (or as a race's end does) and waits for its first page.
game::EventView* OpenEvent(RankingWorld& w, int courseId, bool afterRace = false);
bool WaitPage(RankingWorld& w, game::EventView* view);

// Sets the event screen's clock for one scope and puts the device's clock back after it.
class EventClock {
 public:
  explicit EventClock(const game::LocalDateTime& at) {
    game::EventView::clock = [at] { return at; };
  }
  ~EventClock() {
    game::EventView::clock = [] { return game::LocalDateTime::Now(); };
  }
};

}  // namespace mowrace::test

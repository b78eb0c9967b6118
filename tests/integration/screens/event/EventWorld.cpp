#include "tests/integration/screens/event/EventWorld.h"

#include "engine/core/Engine.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"

namespace mowrace::test {

game::EventView* OpenEvent(RankingWorld& w, int courseId, bool afterRace) {
  game::UIView* added = game::UIViewManager::Instance().AddView(game::UIViewName::eventView, true);
  auto* view = dynamic_cast<game::EventView*>(added);
  if (view == nullptr) return nullptr;
  if (afterRace)
    static_cast<game::IAfterRaceScreen*>(view)->InitForAfterRace(w.Course(courseId), nullptr);
  else
    static_cast<game::IEventScreen*>(view)->Init(w.Course(courseId), nullptr);
  return WaitPage(w, view) ? view : nullptr;
}

bool WaitPage(RankingWorld& w, game::EventView* view) {
  engine::Ref<game::EventView> ref(view);
  return w.Until([&] { return !ref || ref->repliesReceived >= ref->requestsSent; });
}

}  // namespace mowrace::test

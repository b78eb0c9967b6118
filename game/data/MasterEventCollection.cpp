/*
 * Loads the events and answers which are open at a given moment, leaving the date test to
 * MasterEvent::IsOpenAt.
 */
#include "game/data/MasterEventCollection.h"

namespace game {

MasterEventCollection MasterEventCollection::LoadFromJson(std::string_view jsonString) {
  MasterEventCollection collection;
  MasterCollectionBase::LoadFromJson(collection, jsonString);
  return collection;
}

bool MasterEventCollection::IsOpen(int eventId, const LocalDateTime& now) const {
  for (const MasterEvent& event : masterList) {
    if (event.id == eventId && event.IsOpenAt(now)) return true;
  }
  return false;
}

// When open periods overlap, file order decides, so moving a record in the data can change the
// result.
const MasterEvent* MasterEventCollection::GetOpen(const LocalDateTime& now) const {
  for (const MasterEvent& event : masterList) {
    if (event.IsOpenAt(now)) return &event;
  }
  return nullptr;
}

const MasterEvent* MasterEventCollection::GetOpenByEventId(int eventId, const LocalDateTime& now) const {
  // Get logs a warning for an unknown id, which the scan in IsOpen does not; an event that is
  // merely closed gives null silently.
  const MasterEvent* event = Get(eventId);
  if (event == nullptr || !event->IsOpenAt(now)) return nullptr;
  return event;
}

}  // namespace game

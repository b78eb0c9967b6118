#pragma once

#include <string_view>

#include "game/data/LocalDateTime.h"
#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterEvent.h"

namespace game {

// The time-limited events. Each query reads the device's local time; the overloads taking `now` are
// the same queries at a given moment.
class MasterEventCollection : public MasterCollectionBase<int, MasterEvent> {
 public:
  static MasterEventCollection LoadFromJson(std::string_view jsonString);

  bool IsOpen(int eventId) const { return IsOpen(eventId, LocalDateTime::Now()); }
  bool IsOpen(int eventId, const LocalDateTime& now) const;

  // The first open event in data order, or null.
  const MasterEvent* GetOpen() const { return GetOpen(LocalDateTime::Now()); }
  const MasterEvent* GetOpen(const LocalDateTime& now) const;

  // The event with that id when it is open now, else null.
  const MasterEvent* GetOpenByEventId(int eventId) const {
    return GetOpenByEventId(eventId, LocalDateTime::Now());
  }
  const MasterEvent* GetOpenByEventId(int eventId, const LocalDateTime& now) const;
};

}  // namespace game

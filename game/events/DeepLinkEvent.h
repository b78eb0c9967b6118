#pragma once

#include <functional>
#include <string>

#include "engine/core/Sequence.h"
#include "game/core/BaseGameEvent.h"

namespace game {

// A game link, queued as an event: a challenge (race this player's run on this course) or an event
// course that has opened. Running it looks the player up, asks in a popup and starts the race.
class SchemeEvent : public BaseGameEvent {
 public:
  enum class EventType { None = 0, Challenge = 1, Event = 2 };

  std::function<void()> onFinish;
  std::function<void()> onError;
  std::string schemeUrl;
  int userId = 0;
  std::string userName;
  int trackId = 0;
  int record = 0;  // milliseconds
  int eventId = 0;
  EventType type = EventType::None;
  // Whether a player the server does not know is told in a popup; a caller with its own answer for
  // that (Find Player says there is no such player) turns it off and hears of it through onError.
  bool tellUnknownPlayer = true;

  SchemeEvent(GameEventSceneType sceneType, std::string schemeUrl, std::function<void()> onFinish,
              std::function<void()> onError);

  void Execute() override;

  // The challenge popup's text; empty when the course is unknown.
  std::string GetChallengeMessage() const;
  // The event popup's text; empty when the event is not open now or its course is unknown.
  std::string GetEventMessage() const;
  // The accepted challenge: a race against the player's downloaded run.
  void Challenge();
  // The accepted event link: the event screen of its course.
  void GoEvent();

 private:
  void Parse();
  bool TryParseChallenge();
  bool TryParseEvent();
  engine::Sequence ParseSchemeSequence();
  void Done();
};

// A link that reached the running game (the one it was started with, or one a later copy handed
// over): queued as a link event for the garage and the course list; during a race it waits for them.
void QueueLink(const std::string& query);

}  // namespace game

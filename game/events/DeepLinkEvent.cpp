#include "game/events/DeepLinkEvent.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/LocalDateTime.h"
#include "game/events/LinkQuery.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/server/GetUser.h"
#include "game/server/Ranking.h"
#include "game/services/Utility.h"

namespace game {

namespace {

// The shared popup's message shown as plain text: a link's player name is outside text.
void ShowPlainMessage(const std::string& message) {
  if (auto* popup = dynamic_cast<PopupView*>(UIViewManager::Instance().GetView(UIViewName::popupView)))
    if (popup->text != nullptr) popup->text->SetPlainText(message);
}

std::string DisplayDate(const std::string& stored) {
  const std::optional<LocalDateTime> date = LocalDateTime::Parse(stored);
  return date ? date->ToDisplayString() : stored;
}

// The event popup's OK closes that popup right after its action, so a notice shown from the action
// waits one frame and opens a popup of its own.
engine::Sequence NoticeSequence(std::string message) {
  co_await engine::NextFrame();
  Utility::ShowOkMessage(Localize("event_info_0002"), message, nullptr);
}

void ShowEventNotice(std::string message) {
  if (GameSceneManager* manager = GameSceneManager::Instance())
    manager->StartSequence(NoticeSequence(std::move(message)));
}

}  // namespace

SchemeEvent::SchemeEvent(GameEventSceneType sceneType, std::string url, std::function<void()> finish,
                         std::function<void()> error)
    : BaseGameEvent(sceneType),
      onFinish(std::move(finish)),
      onError(std::move(error)),
      schemeUrl(std::move(url)) {
  Parse();
}

void SchemeEvent::Parse() {
  if (TryParseChallenge()) {
    type = EventType::Challenge;
  } else if (TryParseEvent()) {
    type = EventType::Event;
    // The event button shows from now on, whether or not this link is ever run: at once, when the
    // garage is on screen.
    GamePlayerPrefs::OpenEvent(eventId);
    if (engine::Engine::HasCurrent())
      if (auto* menu = engine::FindObjectOfType<GlobalMenuView>()) menu->ShowEventButton();
  }
}

bool SchemeEvent::TryParseChallenge() {
  userId = 0;
  trackId = 0;
  const std::optional<ChallengeQuery> query = ParseChallengeQuery(schemeUrl);
  if (!query) return false;
  userId = query->userId;
  trackId = query->trackId;
  return true;
}

bool SchemeEvent::TryParseEvent() {
  const std::optional<int> id = ParseEventQuery(schemeUrl);
  if (!id) return false;
  eventId = *id;
  return true;
}

void SchemeEvent::Execute() {
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager == nullptr) {
    Done();
    if (onError) onError();
    return;
  }
  // The scene manager runs it: it outlives the scene that announced the home kind.
  manager->StartSequence(ParseSchemeSequence());
}

void SchemeEvent::Done() {
  Finish();
}

engine::Sequence SchemeEvent::ParseSchemeSequence() {
  // Keeps the event alive while its sequence runs and its popup waits.
  auto self = std::static_pointer_cast<SchemeEvent>(shared_from_this());
  if (type == EventType::None) {
    Done();
    if (onError) onError();
    co_return;
  }
  bool notFound = false;
  std::int64_t lookupCode = 200;
  const int askedUserId = userId;
  if (type == EventType::Challenge) {
    auto answered = std::make_shared<bool>(false);
    auto code = std::make_shared<std::int64_t>(0);
    std::weak_ptr<SchemeEvent> weak = self;
    GetUser::Get(userId, trackId,
                 [weak, answered, code](std::int64_t status, int id, const std::string& name, int time) {
                   *answered = true;
                   *code = status;
                   auto ev = weak.lock();
                   if (!ev) return;
                   if (status != 200) return;
                   // A player the server does not know comes back as id 0.
                   if (id == 0) {
                     ev->userId = 0;
                     ev->userName.clear();
                     ev->record = 0;
                     return;
                   }
                   ev->userId = id;
                   ev->userName = name;
                   ev->record = time;
                 });
    // Named, not a temporary of the co_await: GCC 12 destroys a lambda temporary of a co_await expression
    // twice when its captures have destructors, which here freed the flag under the reply's callback.
    const auto replied = engine::WaitUntil([answered] { return *answered; });
    co_await replied;
    lookupCode = *code;
    notFound = lookupCode == 200 && userId == 0;
  }

  const bool sayNotFound = notFound && tellUnknownPlayer;
  if (type == EventType::Challenge && (sayNotFound || (!notFound && (lookupCode != 200 || record <= 0)))) {
    // The question would name nobody or a time of nothing, and yes would race without a ghost: say
    // why there is nothing to race instead.
    const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(trackId);
    if (course != nullptr) {
      const std::string why = lookupCode != 200 ? Localize("challenge_info_0004")
                              : notFound
                                  ? fmt::format(fmt::runtime(Localize("challenge_info_0005")), askedUserId)
                                  : fmt::format(fmt::runtime(Localize("challenge_info_0003")), userName,
                                                Localize(course->courseName));
      Utility::ShowOkMessage(Localize("challenge_info_0002"), why, [self] { self->Done(); });
      ShowPlainMessage(why);
      if (onError) onError();
      co_return;
    }
  }

  const std::string message = type == EventType::Event ? GetEventMessage() : GetChallengeMessage();
  if (message.empty() || notFound) {
    // Nothing to offer: an unknown course or event.
    if (onError) onError();
    Done();
    co_return;
  }
  if (type == EventType::Event) {
    Utility::ShowEventOkMessage(message, [self] {
      if (self->onFinish) self->onFinish();
      self->GoEvent();
      self->Done();
    });
  } else {
    Utility::ShowChallenge(
        message,
        [self] {
          if (self->onFinish) self->onFinish();
          self->Challenge();
          self->Done();
        },
        [self] { self->Done(); });
  }
  ShowPlainMessage(message);
  // Said on the terminal like the link's arrival, whatever the log switch. Numbers only: the names in
  // the question are players' own text.
  engine::Debug::Write("link",
                       type == EventType::Event
                           ? fmt::format("asked about event {}", eventId)
                           : fmt::format("asked about player {}'s run on course {}", userId, trackId));
}

std::string SchemeEvent::GetChallengeMessage() const {
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(trackId);
  if (course == nullptr) return {};
  return fmt::format(fmt::runtime(Localize("challenge_info_0001")), userName, Localize(course->courseName),
                     Ranking::Time(record));
}

std::string SchemeEvent::GetEventMessage() const {
  const MasterEventCollection* events = DataManager::Instance().MasterEventCollection();
  const MasterEvent* ev = events != nullptr ? events->GetOpenByEventId(eventId) : nullptr;
  if (ev == nullptr) return {};
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(ev->courseId);
  if (course == nullptr) return {};
  return fmt::format(fmt::runtime(Localize("event_info_0001")), Localize(course->courseName),
                     DisplayDate(ev->startDate), DisplayDate(ev->endDate));
}

void SchemeEvent::Challenge() {
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(trackId);
  if (course == nullptr) return;
  RaceData raceData;
  raceData.ghostUserId = userId;
  raceData.ghostUserName = userName;
  raceData.trackSceneName = course->sceneName;
  raceData.courseData = course;
  raceData.isChallenge = true;
  raceData.isVS = false;
  Utility::courseData = course;
  auto scene = std::make_shared<RaceScene>();
  scene->Setup(std::move(raceData));
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, false);
}

void SchemeEvent::GoEvent() {
  const MasterEventCollection* events = DataManager::Instance().MasterEventCollection();
  const MasterEvent* ev = events != nullptr ? events->GetOpenByEventId(eventId) : nullptr;
  if (ev == nullptr) {
    // It closed while the popup was up: say so rather than open a screen with nothing to race.
    const MasterEvent* closed = events != nullptr ? events->Get(eventId) : nullptr;
    if (closed != nullptr)
      ShowEventNotice(fmt::format(fmt::runtime(Localize("event_info_0004")), DisplayDate(closed->endDate)));
    return;
  }
  const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(ev->courseId);
  if (course == nullptr) {
    ShowEventNotice(Localize("event_info_0006"));
    return;
  }
  Utility::courseData = course;
  auto* screen = dynamic_cast<IEventScreen*>(UIViewManager::Instance().AddView(UIViewName::eventView, true));
  if (screen == nullptr) {
    engine::Debug::LogWarning("event link: no event screen in this build");
    return;
  }
  screen->Init(*course, nullptr);
}

void QueueLink(const std::string& query) {
  GameEventManager::Instance().Add(
      std::make_shared<SchemeEvent>(GameEventSceneType::Home, query, nullptr, nullptr));
}

}  // namespace game

#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/Scripts.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

namespace field = game::contract::field;
namespace script = game::contract::script;
namespace limit = game::contract::limit;

using Json = nlohmann::ordered_json;

// The shape the game reads as "no ghost on this course".
Json NoReplay() {
  return Json{
      {"error", 0}, {"user_id", "0"}, {"replay_data", nullptr}, {"user_name", ""}, {"attachment_id", "0"}};
}

Json SelectReplayData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero(field::kUserId);
  const std::string trackId = form.TrackId(field::kTrackId);
  const int64_t playerUserId = form.UserIdOrZero(field::kPlayerUserId);
  form.OptionalName(field::kUserName);
  const auto choice = static_cast<GhostChoice>(form.Integer(field::kGhostOption, 1, 4));

  std::optional<StoredReplay> replay;
  switch (choice) {
    case GhostChoice::kOwnBest:
    case GhostChoice::kNamedUser:
      if (userId > 0) replay = storage.FindReplay(trackId, choice, userId);
      break;
    case GhostChoice::kJustAbove:
      // The opponent is picked relative to whoever is asking, not to the id the race set up.
      replay = storage.FindReplay(trackId, choice, playerUserId);
      break;
    case GhostChoice::kTop:
      replay = storage.FindReplay(trackId, choice, 0);
      break;
  }
  if (!replay) return NoReplay();
  return Json{{"error", 0},
              {"user_id", Digits(replay->userId)},
              {"replay_data", replay->replayJson},
              {"user_name", replay->userName},
              {"attachment_id", Digits(replay->attachmentId)}};
}

// A replay sent on its own joins the player's standing best run on the course, and only when its
// clock agrees with that run's time, so a ghost never shows a different race than its record; a
// verified run keeps the ghost the server drove from its inputs.
Json InsertReplayData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId(field::kUserId);
  form.Integer(field::kCourseId, 0, Form::kMaxInt);
  const std::string trackId = form.TrackId(field::kTrackId);
  const std::string& replayJson = form.Text(field::kReplayData);
  const ReplaySummary replay = ReplayJson::Check(field::kReplayData, replayJson);
  if (replay.sampleCount < 2)
    throw RequestError::BadField(field::kReplayData, "a ghost needs at least two samples");

  // Check keeps the clock within a day, so the margins below cannot overflow.
  const int64_t lastMs = ReplayJson::LastMs(replay);
  if (!storage.AttachReplay(userId, trackId, replayJson, lastMs - ReplayJson::kMayRunPastRecordMs,
                            lastMs + ReplayJson::kMayEndBeforeRecordMs)) {
    throw RequestError(ErrorCode::kRecordRejected, 422,
                       "no unverified record of this user on this course matches the replay");
  }
  return Json{{"error", 0}};
}

}  // namespace

void AddReplayScripts(ScriptTable& table) {
  table[std::string(script::kSelectReplayData)] = SelectReplayData;
  table[std::string(script::kInsertReplayData)] = InsertReplayData;
}

}  // namespace backend

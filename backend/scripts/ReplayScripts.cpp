#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/Scripts.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;


// The shape the game reads as "no ghost on this course".
Json NoReplay() {
  return Json{
      {"error", 0}, {"user_id", "0"}, {"replay_data", nullptr}, {"user_name", ""}, {"attachment_id", "0"}};
}

Json SelectReplayData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero("user_id");
  const std::string trackId = form.TrackId("track_id");
  const int64_t playerUserId = form.UserIdOrZero("player_user_id");
  form.OptionalName("user_name");
  const auto choice = static_cast<GhostChoice>(form.Integer("ghost_option", 1, 4));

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
// clock agrees with that run's time, so a ghost never shows a different race than its record.
Json InsertReplayData(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId("user_id");
  form.Integer("course_id", 0, Form::kMaxInt);
  const std::string trackId = form.TrackId("track_id");
  const std::string& replayJson = form.Text("replay_data");
  const ReplaySummary replay = ReplayJson::Check("replay_data", replayJson);
  if (replay.sampleCount < 2)
    throw RequestError::BadField("replay_data", "a ghost needs at least two samples");

  const auto lastMs = static_cast<int64_t>(replay.lastTime * 1000.0);
  if (!storage.AttachReplay(userId, trackId, replayJson, lastMs - ReplayJson::kMayRunPastRecordMs,
                            lastMs + ReplayJson::kMayEndBeforeRecordMs)) {
    throw RequestError(ErrorCode::kRecordRejected, 422,
                       "no record of this user on this course matches the replay");
  }
  return Json{{"error", 0}};
}

}  // namespace

void AddReplayScripts(ScriptTable& table) {
  table["select_replay_data_test.json.php"] = SelectReplayData;
  table["insert_replay_data.json.php"] = InsertReplayData;
}

}  // namespace backend

#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/Scripts.h"
#include "backend/TuningJson.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

// A day is far beyond any lap of the game's courses and keeps every time well inside the ranking tree.
constexpr int64_t kMaxRecordMs = 24LL * 60 * 60 * 1000;
constexpr int64_t kMaxPage = Form::kMaxInt / Storage::kPageSize;

Json InsertRecord(const Form& form, Storage& storage) {
  RecordUpload upload;
  upload.userId = form.UserId("user_id");
  upload.name = form.Name("name");
  upload.recordMs = form.Integer("record", 1, kMaxRecordMs);
  upload.score = form.Integer("score", 0, Form::kMaxInt);
  upload.trackId = form.TrackId("track_id");
  upload.tuningJson = TuningJson::Canonical("tuning_data", form.Text("tuning_data"));
  upload.replayJson = form.Text("replay_data");
  const ReplaySummary replay = ReplayJson::Check("replay_data", upload.replayJson);
  upload.attachmentId = form.Integer("attachment_id", 0, Form::kMaxInt);
  if (!ReplayJson::AgreesWithRecord(replay, upload.recordMs)) {
    throw RequestError(ErrorCode::kRecordRejected, 422, "the record does not match its replay");
  }
  // A single sample cannot be played back as a ghost, so such a run counts as one without replay.
  upload.hasReplay = replay.sampleCount >= 2;

  const SaveOutcome outcome = storage.SaveRecord(upload);
  if (outcome == SaveOutcome::kUnknownUser) throw RequestError::UnknownUser();
  return Json{{"error", 0}, {"best", outcome == SaveOutcome::kNewBest ? 1 : 0}};
}

Json SelectRanking(const Form& form, Storage& storage) {
  const int64_t userId = form.UserIdOrZero("user_id");
  const std::string trackId = form.TrackId("track_id");
  const int64_t page = form.Integer("page", 0, kMaxPage);
  const RankingPage ranking = storage.Ranking(trackId, page, userId);

  Json entries = Json::array();
  for (const auto& entry : ranking.entries) {
    // The screens add 50 × page themselves, so the rank goes out counted within the page.
    entries.push_back(Json{{"rank", entry.rank - page * Storage::kPageSize},
                           {"name", entry.name},
                           {"record", Digits(entry.recordMs)},
                           {"user_id", Digits(entry.userId)},
                           {"tuning_json", entry.tuningJson},
                           {"score", Digits(entry.score)}});
  }
  return Json{{"error", 0},
              {"num", entries.size()},
              {"total_num", Digits(ranking.total)},
              {"user_ranking", Digits(ranking.userRank)},
              {"ranking", std::move(entries)}};
}

Json SelectVsRanking(const Form& form, Storage& storage) {
  const VsRankingPage ranking = storage.VsRanking(form.UserIdOrZero("user_id"));
  Json entries = Json::array();
  for (const auto& entry : ranking.entries) {
    entries.push_back(Json{{"rank", entry.rank},
                           {"name", entry.name},
                           {"win_count", Digits(entry.winCount)},
                           {"user_id", Digits(entry.userId)},
                           {"tuning_json", entry.tuningJson}});
  }
  return Json{{"error", 0},
              {"num", entries.size()},
              {"user_ranking", Digits(ranking.userRank)},
              {"ranking", std::move(entries)}};
}

Json InsertVsRecord(const Form& form, Storage& storage) {
  const int64_t userId = form.UserId("user_id");
  const bool won = form.Integer("result", 0, 1) == 1;
  const std::string name = form.Name("name");
  const std::string tuning = TuningJson::Canonical("tuning_json", form.Text("tuning_json"));
  if (!storage.AddVsResult(userId, won, name, tuning)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

}  // namespace

void AddRecordScripts(ScriptTable& table) {
  table["insert_record.json.php"] = InsertRecord;
  table["select_ranking.json.php"] = SelectRanking;
  table["select_vs_ranking.json.php"] = SelectVsRanking;
  table["insert_vs_record.json.php"] = InsertVsRecord;
}

}  // namespace backend

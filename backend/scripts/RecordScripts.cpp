#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "backend/RunVerifier.h"
#include "backend/Scripts.h"
#include "backend/TuningJson.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

namespace field = game::contract::field;
namespace script = game::contract::script;
namespace limit = game::contract::limit;

using Json = nlohmann::ordered_json;

// A day is far beyond any lap of the game's courses and keeps every time well inside the ranking tree.
constexpr int64_t kMaxRecordMs = limit::kMaxRecordMs;
constexpr int64_t kMaxPage = Form::kMaxInt / Storage::kPageSize;

Json InsertRecord(const Form& form, Storage& storage, const RecordRules& rules) {
  RecordUpload upload;
  upload.userId = form.UserId(field::kUserId);
  upload.name = form.Name(field::kName);
  upload.recordMs = form.Integer(field::kRecord, 1, kMaxRecordMs);
  upload.score = form.Integer(field::kScore, 0, Form::kMaxInt);
  upload.trackId = form.TrackId(field::kTrackId);
  upload.tuningJson = TuningJson::Canonical(field::kTuningData, form.Text(field::kTuningData));
  upload.replayJson = form.Text(field::kReplayData);
  const ReplaySummary replay = ReplayJson::Check(field::kReplayData, upload.replayJson);
  upload.attachmentId = form.Integer(field::kAttachmentId, 0, Form::kMaxInt);
  if (!ReplayJson::AgreesWithRecord(replay, upload.recordMs)) {
    throw RequestError(ErrorCode::kRecordRejected, 422, "the record does not match its replay");
  }
  // A single sample cannot be played back as a ghost, so such a run counts as one without replay.
  upload.hasReplay = replay.sampleCount >= 2;
  // A run that came with its inputs is driven again; a record it does not prove is refused here, before
  // anything is stored. A verified run's ghost is the one the server drove, not the positions sent.
  if (rules.verifier != nullptr) {
    const RunVerifier::Outcome outcome = rules.verifier->Check(
        upload.trackId, upload.tuningJson,
        form.Has(field::kInputData) ? std::string_view(form.Text(field::kInputData)) : std::string_view(),
        upload.recordMs, upload.hasReplay);
    upload.verified = outcome.verified;
    if (outcome.verified && upload.hasReplay) upload.replayJson = outcome.drivenReplay;
  }
  if (rules.requireVerified && !upload.verified)
    throw RequestError(
        ErrorCode::kRecordRejected, 422,
        "this server keeps only verified records: the run's step inputs are missing or cannot be "
        "driven here");

  const SaveOutcome outcome = storage.SaveRecord(upload);
  if (outcome == SaveOutcome::kUnknownUser) throw RequestError::UnknownUser();
  return Json{{"error", 0},
              {"best", outcome == SaveOutcome::kNewBest ? 1 : 0},
              {"verified", upload.verified ? 1 : 0}};
}

// The entries of one page, as the game reads them: ids and counts as strings of digits, "rank" as a
// number counted within the page (the screens add 50 × page themselves).
std::string WriteRankingEntries(std::span<const RankingEntry> entries, int64_t page, bool verifying) {
  std::string out;
  out.reserve(entries.size() * 128);
  for (size_t i = 0; i < entries.size(); ++i) {
    const RankingEntry& entry = entries[i];
    out += i == 0 ? R"({"rank":)" : R"(,{"rank":)";
    out += std::to_string(entry.rank - page * Storage::kPageSize);
    out += R"(,"name":)";
    AppendJsonString(out, entry.name);
    out += R"(,"record":")" + Digits(entry.recordMs) + R"(","user_id":")" + Digits(entry.userId) +
           R"(","tuning_json":)";
    AppendJsonString(out, entry.tuningJson);
    out += R"(,"score":")" + Digits(entry.score) + R"(")";
    // Only a server that re-drives runs tells the proved rows from the others.
    if (verifying) out += entry.verified ? R"(,"verified":1)" : R"(,"verified":0)";
    out += "}";
  }
  return out;
}

ScriptReply SelectRanking(const Form& form, Storage& storage, bool verifying) {
  const int64_t userId = form.UserIdOrZero(field::kUserId);
  const std::string trackId = form.TrackId(field::kTrackId);
  const int64_t page = form.Integer(field::kPage, 0, kMaxPage);
  // The page is the busiest reply the server sends: its entries are written once per course version
  // (the storage keeps them), and only the counts around them are written per request.
  // Whether the server re-drives runs is fixed for its life, so the writer is the same on every call.
  const WrittenRanking ranking = storage.WrittenRankingPageOf(
      trackId, page, userId, [verifying](std::span<const RankingEntry> entries, int64_t p) {
        return WriteRankingEntries(entries, p, verifying);
      });
  const std::string count = std::to_string(ranking.page->count);
  const std::string total = Digits(ranking.total);
  const std::string rank = Digits(ranking.userRank);
  constexpr std::string_view kHead = R"({"error":0,"num":)", kTotal = R"(,"total_num":")",
                             kRank = R"(","user_ranking":")", kList = R"(","ranking":[)", kEnd = "]}";
  std::string out;
  out.reserve(kHead.size() + count.size() + kTotal.size() + total.size() + kRank.size() + rank.size() +
              kList.size() + ranking.page->text.size() + kEnd.size());
  out.append(kHead).append(count).append(kTotal).append(total).append(kRank).append(rank).append(kList);
  out.append(ranking.page->text).append(kEnd);
  return ScriptReply::Text(std::move(out));
}

Json SelectVsRanking(const Form& form, Storage& storage) {
  const VsRankingPage ranking = storage.VsRanking(form.UserIdOrZero(field::kUserId));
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
  const int64_t userId = form.UserId(field::kUserId);
  const bool won = form.Integer(field::kResult, 0, 1) == 1;
  const std::string name = form.Name(field::kName);
  const std::string tuning = TuningJson::Canonical(field::kTuningJson, form.Text(field::kTuningJson));
  if (!storage.AddVsResult(userId, won, name, tuning)) throw RequestError::UnknownUser();
  return Json{{"error", 0}};
}

}  // namespace

void AddRecordScripts(ScriptTable& table, RecordRules rules) {
  const bool verifying = rules.verifier != nullptr;
  table[std::string(script::kInsertRecord)] = [rules = std::move(rules)](const Form& form, Storage& storage) {
    return ScriptReply(InsertRecord(form, storage, rules));
  };
  table[std::string(script::kSelectRanking)] = [verifying](const Form& form, Storage& storage) {
    return SelectRanking(form, storage, verifying);
  };
  table[std::string(script::kSelectVsRanking)] = SelectVsRanking;
  table[std::string(script::kInsertVsRecord)] = InsertVsRecord;
}

}  // namespace backend

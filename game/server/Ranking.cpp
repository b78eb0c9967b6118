#include "game/server/Ranking.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "game/server/RankingReply.h"
#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "game/server/TuningJson.h"
#include "platform/net/NetworkReachability.h"
#include "sim/contract/ServerContract.h"

namespace game {
namespace {

bool HasNetwork() {
  if (const Communication* channel = Communication::Instance()) return channel->HasNetwork();
  return platform::NetworkReachability::HasNetwork();
}

std::optional<Ranking::RankingData> LoadEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto rank = ReplyJson::Int(entry, "rank");
  const auto record = ReplyJson::Int(entry, "record");
  const auto userId = ReplyJson::Int(entry, "user_id");
  if (!rank || !record || !userId) return std::nullopt;
  Ranking::RankingData data;
  data.rank = *rank;
  data.name = ReplyJson::Text(entry, "name");
  data.userId = *userId;
  data.record = Ranking::Time(*record);
  data.score = ReplyJson::Int(entry, "score").value_or(0);
  // A server that re-drives runs says of each row whether it proved it; one that does not says nothing.
  data.unverified = ReplyJson::Int(entry, "verified").value_or(1) == 0;
  data.tuningData = TuningJson::ToDictionary(ReplyJson::Text(entry, "tuning_json"));
  return data;
}

}  // namespace

void Ranking::GetRanking(int userId, const std::string& trackId, int page, OnFinish onFinish) {
  if (!HasNetwork()) {
    if (onFinish) onFinish(kNoNetworkCode, std::nullopt);
    return;
  }
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kTrackId, trackId)
      .Add(contract::field::kPage, page);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        onFinish(code, code == 200 ? Load(text) : std::nullopt);
                      });
}

std::optional<Ranking> Ranking::Load(std::string_view json) {
  const auto reply = RankingReply::Parse(json);
  if (!reply) return std::nullopt;
  auto entries = reply->Entries<RankingData>(LoadEntry);
  if (!entries) return std::nullopt;
  Ranking ranking;
  ranking.userRanking = reply->userRanking;
  // total_num is optional; without it the reply's num stands in.
  ranking.totalNum = ReplyJson::Int(reply->reply, "total_num").value_or(reply->num);
  ranking.rankingList = std::move(*entries);
  return ranking;
}

std::string Ranking::Time(int record) {
  // Whole hours drop out, as on a stopwatch with a minutes dial only.
  const long long ms = std::llabs(static_cast<long long>(record));
  // Each part is a division and a remainder: 3725123 holds 62 whole minutes, and 62 % 60 leaves
  // 02; its 3725 seconds leave 05, and 123 remains.
  const std::string text = fmt::format("{:02}:{:02}:{:03}", (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
  // The parts were computed without the sign, so it goes in front once: -65432 becomes
  // "-01:05:432".
  return record < 0 ? "-" + text : text;
}

}  // namespace game

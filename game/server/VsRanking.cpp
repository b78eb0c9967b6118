#include "game/server/VsRanking.h"

#include <algorithm>

#include "game/server/RankingReply.h"
#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "game/server/TuningJson.h"
#include "sim/contract/ServerContract.h"

namespace game {
namespace {

std::optional<VsRanking::VsRankingData> LoadEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto rank = ReplyJson::Int(entry, "rank");
  const auto winCount = ReplyJson::Int(entry, "win_count");
  const auto userId = ReplyJson::Int(entry, "user_id");
  // The three numbers are required, while a missing name becomes "" and still makes a row.
  if (!rank || !winCount || !userId) return std::nullopt;
  VsRanking::VsRankingData data;
  data.rank = *rank;
  data.name = ReplyJson::Text(entry, "name");
  data.userId = *userId;
  data.winCount = *winCount;
  // Without tuning_json, Text gives "" and ToDictionary answers with the starting levels.
  data.tuningData = TuningJson::ToDictionary(ReplyJson::Text(entry, "tuning_json"));
  return data;
}

}  // namespace

void VsRanking::GetVsRanking(int userId, OnFinish onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        // Any other status gives no ranking, whatever the body holds, and the code
                        // tells the caller why.
                        onFinish(code, code == 200 ? Load(text) : std::nullopt);
                      });
}

std::optional<VsRanking> VsRanking::Load(std::string_view json) {
  const auto reply = RankingReply::Parse(json);
  if (!reply) return std::nullopt;
  auto entries = reply->Entries<VsRankingData>(LoadEntry);
  if (!entries) return std::nullopt;
  VsRanking ranking;
  ranking.userRanking = reply->userRanking;
  ranking.rankingList = std::move(*entries);
  return ranking;
}

}  // namespace game

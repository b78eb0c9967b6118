#include "game/server/GetReplayData.h"

#include "game/data/GamePlayerPrefs.h"
#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"
#include "sim/replay/ReplayJson.h"

namespace game {

void GetReplayData::Get(int userId, const std::string& trackName, int ghostOption, OnFinish onFinish) {
  const int ownId = GamePlayerPrefs::GetUserId();
  // Only kOwnBest swaps 0 for the player's own id; with any other option a 0 is sent as it is.
  if (ghostOption == kOwnBest && userId == 0) userId = ownId;
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kTrackId, trackName)
      .Add(contract::field::kPlayerUserId, ownId)
      .Add(contract::field::kUserName, GamePlayerPrefs::GetUserName())
      .Add(contract::field::kGhostOption, ghostOption);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        onFinish(code, code == 200 ? Load(text) : std::nullopt);
                      });
}

std::optional<GetReplayData::ReplaySet> GetReplayData::Load(std::string_view json) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return std::nullopt;
  const auto userId = ReplyJson::Int(*reply, "user_id");
  if (!userId || *userId == 0) return std::nullopt;
  const auto replayData = reply->find("replay_data");
  if (replayData == reply->end() || !replayData->is_string()) return std::nullopt;
  // The run arrives as text inside the reply, so ReplayJson reads it in a step of its own.
  auto list = ReplayJson::Read(replayData->get_ref<const std::string&>());
  if (!list) return std::nullopt;
  return ReplaySet(*userId, ReplyJson::Text(*reply, "user_name"),
                   ReplyJson::Int(*reply, "attachment_id").value_or(0), std::move(*list));
}

}  // namespace game

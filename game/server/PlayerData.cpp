#include "game/server/PlayerData.h"

#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void PlayerData::GetPlayerData(const std::string& userId, OnFinish onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        onFinish(code, code == 200 ? Load(text) : std::nullopt);
                      });
}

std::optional<PlayerData> PlayerData::Load(std::string_view json) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return std::nullopt;
  // Int also takes a grade sent as decimal text, such as "3", and gives nothing for a fraction, so
  // 2.5 ends here with no data.
  const auto grade = ReplyJson::Int(*reply, "grade");
  if (!grade) return std::nullopt;
  PlayerData data;
  data.grade = *grade;
  return data;
}

}  // namespace game

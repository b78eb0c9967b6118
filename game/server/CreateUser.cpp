#include "game/server/CreateUser.h"

#include "game/data/GamePlayerPrefs.h"
#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void CreateUser::Save(const std::string& name, std::function<void(std::int64_t code)> onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kName, name);
  ServerRequest::Read(kScript, fields,
                      [name, onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (code == 200) {
                          // When the reply is unreadable nothing is stored, yet onFinish still
                          // gets 200, so that code alone does not prove an id exists.
                          if (const auto created = Load(text)) {
                            GamePlayerPrefs::SetUserId(created->userId);
                            GamePlayerPrefs::SetUserName(name);
                          }
                        }
                        if (onFinish) onFinish(code);
                      });
}

std::optional<CreateUser::CreateData> CreateUser::Load(std::string_view json) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return std::nullopt;
  const auto userId = ReplyJson::Int(*reply, "user_id");
  if (!userId) return std::nullopt;
  return CreateData{*userId, ReplyJson::Int(*reply, "error").value_or(0)};
}

}  // namespace game

#include "game/server/SaveMessage.h"

#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void SaveMessage::Save(int userId, const std::string& name, const std::string& messageJson,
                       std::function<void(std::int64_t code)> onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kName, name)
      .Add(contract::field::kMessageJson, messageJson);
  ServerRequest::Write(kScript, fields,
                       [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                         if (onFinish) onFinish(code);
                       });
}

}  // namespace game

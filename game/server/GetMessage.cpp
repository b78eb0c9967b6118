#include "game/server/GetMessage.h"

#include <nlohmann/json.hpp>

#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

std::string GetMessage::MessageSet::ToJson() const {
  // ordered_json keeps the members in the order they are added here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json json;
  json["beforeStartMessage"] = beforeStartMessage;
  json["startMessage"] = startMessage;
  json["goalMessage"] = goalMessage;
  // Typed text may be cut mid-character; the server gets a replacement mark rather than nothing.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void GetMessage::Get(int userId, OnFinish onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        onFinish(code, code == 200 ? std::optional<MessageSet>(Load(text)) : std::nullopt);
                      });
}

GetMessage::MessageSet GetMessage::Load(std::string_view json) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return {};
  const auto error = ReplyJson::Int(*reply, "error");
  const auto userId = ReplyJson::Int(*reply, "user_id");
  if (!error || *error != 0 || !userId || *userId == 0) return {};
  const auto messageJson = reply->find("message_json");
  // get_ref below throws on a value of another type, so the string check has to come first.
  if (messageJson == reply->end() || !messageJson->is_string()) return {};
  const auto messages = ReplyJson::ParseObject(messageJson->get_ref<const std::string&>());
  if (!messages) return {};
  return MessageSet(ReplyJson::Text(*messages, "beforeStartMessage"),
                    ReplyJson::Text(*messages, "startMessage"), ReplyJson::Text(*messages, "goalMessage"));
}

}  // namespace game

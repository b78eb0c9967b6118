#include "game/server/GetAttachment.h"

#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void GetAttachment::Get(int userId, std::function<void(std::int64_t code, int attachmentId)> onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId);
  ServerRequest::Read(kScript, fields,
                      [onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (onFinish) onFinish(code, code == 200 ? Load(text) : 0);
                      });
}

int GetAttachment::Load(std::string_view json) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return 0;
  const auto error = ReplyJson::Int(*reply, "error");
  // A missing or unreadable error counts as a failure too, not as 0.
  if (!error || *error != 0) return 0;
  return ReplyJson::Int(*reply, "attachment_id").value_or(0);
}

}  // namespace game

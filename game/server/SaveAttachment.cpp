#include "game/server/SaveAttachment.h"

#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void SaveAttachment::Save(int userId, int attachmentId, std::function<void(std::int64_t code)> onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId).Add(contract::field::kAttachmentId, attachmentId);
  ServerRequest::Write(kScript, fields,
                       [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                         // Calling an empty std::function throws, and the default argument is one.
                         if (onFinish) onFinish(code);
                       });
}

}  // namespace game

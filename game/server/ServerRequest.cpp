/*
 * Looks up the channel on each call and passes the form to it; Read and Write differ in what the
 * caller sees when there is none.
 */
#include "game/server/ServerRequest.h"

#include "platform/net/HttpResponse.h"

namespace game {

void ServerRequest::Read(std::string_view script, const platform::HttpForm& fields,
                         Communication::OnFinish onFinish) {
  Communication* channel = Communication::Instance();
  if (channel == nullptr) {
    // This runs the callback before Read returns, so callers must be ready for it inside their own
    // call.
    if (onFinish) onFinish(platform::HttpResponse::kNoResponse, std::string());
    return;
  }
  channel->Send(script, fields, std::move(onFinish));
}

bool ServerRequest::Write(std::string_view script, const platform::HttpForm& fields,
                          Communication::OnFinish onFinish) {
  Communication* channel = Communication::Instance();
  if (channel == nullptr) return false;
  channel->Send(script, fields, std::move(onFinish));
  return true;
}

}  // namespace game

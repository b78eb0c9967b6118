#include "game/server/GetUser.h"

#include "game/server/ReplyJson.h"
#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void GetUser::Get(int userId, int trackId, OnFinish onFinish) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId).Add(contract::field::kTrackId, ReplyJson::TrackId(trackId));
  ServerRequest::Read(kScript, fields,
                      [userId, onFinish = std::move(onFinish)](std::int64_t code, const std::string& text) {
                        if (!onFinish) return;
                        const Result result = code == 200 ? Load(text, userId) : Result{userId, {}, 0};
                        onFinish(code, result.userId, result.name, result.record);
                      });
}

GetUser::Result GetUser::Load(std::string_view json, int askedUserId) {
  const auto reply = ReplyJson::ParseObject(json);
  if (!reply) return {};
  const auto error = ReplyJson::Int(*reply, "error");
  if (!error || *error != 0) return {};
  const auto record = ReplyJson::Int(*reply, "record");
  // Without a readable record even a reply with error 0 counts as not found, while a missing name
  // only leaves the text empty.
  if (!record) return {};
  return {askedUserId, ReplyJson::Text(*reply, "name"), *record};
}

}  // namespace game

#include "game/server/SaveReplayData.h"

#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"
#include "sim/replay/ReplayJson.h"

namespace game {

void SaveReplayData::Save(int userId, const std::string& trackId, int courseId,
                          const std::vector<ReplayData>& dataList,
                          std::function<void(std::int64_t code)> onFinish) {
  // Writing a long run out is not free; skip it when there is nobody to send it to.
  if (Communication::Instance() == nullptr) return;
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kCourseId, courseId)
      .Add(contract::field::kTrackId, trackId)
      .Add(contract::field::kReplayData, ReplayJson::Write(dataList));
  ServerRequest::Write(kScript, fields,
                       [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                         if (onFinish) onFinish(code);
                       });
}

}  // namespace game

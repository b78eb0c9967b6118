#include "game/ghost/GhostDownload.h"

#include "game/server/Communication.h"
#include "game/server/GetReplayData.h"
#include "game/server/SaveRecord.h"

namespace game {

void GhostDownload::Request(int userId, const std::string& trackName, int ghostOption,
                            std::function<void(std::optional<Run>)> onFinish) {
  GetReplayData::Get(
      userId, trackName, ghostOption,
      [onFinish = std::move(onFinish)](std::int64_t, std::optional<GetReplayData::ReplaySet> set) {
        if (!set) {
          onFinish(std::nullopt);
          return;
        }
        Run run;
        run.name = set->replayName;
        run.attachmentId = set->attachmentId;
        run.samples.reserve(set->replayList.size());
        // The values are matched by position, so their order has to follow the fields of Sample.
        for (const auto& d : set->replayList)
          run.samples.push_back({d.time, d.frame, d.pos.x, d.pos.y, d.pos.z, d.angleY, d.status});
        onFinish(std::move(run));
      });
}

void GhostDownload::UploadRecord(int userId, const std::string& name, float record, int score,
                                 const std::string& trackName, const std::string& tuningJson,
                                 const std::string& recordJson, int attachmentId,
                                 const std::string& inputJson, std::function<void()> onFinish) {
  if (Communication::Instance() == nullptr) {
    onFinish();
    return;
  }
  SaveRecord::Save(
      userId, name, SaveRecord::ToMilliseconds(record), score, trackName, tuningJson, recordJson,
      attachmentId, [onFinish = std::move(onFinish)](std::int64_t) { onFinish(); }, inputJson);
}

}  // namespace game

#include "game/server/SaveRecord.h"

#include <cmath>
#include <limits>

#include "game/server/ServerRequest.h"
#include "sim/contract/ServerContract.h"

namespace game {

void SaveRecord::Save(int userId, const std::string& name, int time, int score, const std::string& trackName,
                      const std::string& tuningJson, const std::string& recordJson, int attachmentId,
                      std::function<void(std::int64_t code)> onFinish, const std::string& inputJson) {
  platform::HttpForm fields;
  fields.Add(contract::field::kUserId, userId)
      .Add(contract::field::kName, name)
      .Add(contract::field::kRecord, time)
      .Add(contract::field::kScore, score)
      .Add(contract::field::kTrackId, trackName)
      .Add(contract::field::kTuningData, tuningJson)
      .Add(contract::field::kReplayData, recordJson)
      .Add(contract::field::kAttachmentId, attachmentId);
  // A game that recorded no steps (or an older one) sends no inputs; its record counts as unverified.
  if (!inputJson.empty()) fields.Add(contract::field::kInputData, inputJson);
  ServerRequest::Write(kScript, fields,
                       [onFinish = std::move(onFinish)](std::int64_t code, const std::string&) {
                         if (onFinish) onFinish(code);
                       });
}

int SaveRecord::ToMilliseconds(float seconds) {
  // Multiplying in double keeps digits a float product would round away before the cut.
  const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
  // A clock that ran for weeks or went NaN has no meaningful record; keep the cast defined.
  if (!std::isfinite(ms)) return 0;
  // Casting a double outside int's range is undefined, so clamp first: 3,000,000 s is
  // 3,000,000,000 ms and becomes 2,147,483,647. Infinity never gets here, it has already become 0.
  if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (ms <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(ms);
}

}  // namespace game

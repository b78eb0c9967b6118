#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace game {

// Posts a finished time with its run and tuning to the course ranking.
class SaveRecord {
 public:
  static constexpr std::string_view kScript = contract::script::kInsertRecord;

  // `time` in whole milliseconds (see ToMilliseconds), `trackName` the four-digit track, `attachmentId`
  // 0 for none, `inputJson` the run's step inputs (sim::InputRecord) or "" for none. Sends nothing, and never
  // calls back, when the channel does not exist; otherwise `onFinish` runs whatever the status. Nothing is
  // retried: the local best time is kept anyway.
  static void Save(int userId, const std::string& name, int time, int score, const std::string& trackName,
                   const std::string& tuningJson, const std::string& recordJson, int attachmentId,
                   std::function<void(std::int64_t code)> onFinish = {}, const std::string& inputJson = {});

  // Race seconds to the milliseconds the ranking keeps, cut towards zero: 62.3456 s → 62345.
  static int ToMilliseconds(float seconds);
};

}  // namespace game

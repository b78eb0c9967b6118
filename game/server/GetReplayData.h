#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/contract/ServerContract.h"
#include "sim/replay/ReplayData.h"

namespace game {

// Downloads the run a ghost race is raced against.
class GetReplayData {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectReplayData;

  // Which run to fetch; the first three are the values of the ghost option preference.
  static constexpr int kOwnBest = 1;
  static constexpr int kAutomatic = 2;
  static constexpr int kTop = 3;
  static constexpr int kChallenge = 4;

  struct ReplaySet {
    ReplaySet(int replayUserId, std::string replayName, int attachmentId, std::vector<ReplayData> replayList)
        : replayList(std::move(replayList)),
          replayName(std::move(replayName)),
          replayUserId(replayUserId),
          attachmentId(attachmentId) {}

    std::vector<ReplayData> replayList;
    std::string replayName;
    int replayUserId = 0;
    int attachmentId = 0;
  };

  using OnFinish = std::function<void(std::int64_t code, std::optional<ReplaySet> set)>;

  // Own best with user 0 asks for the player's own id. The asking player's id and name go along so
  // the server can pick an automatic opponent. A set comes back only on 200 with a replay in it.
  static void Get(int userId, const std::string& trackName, int ghostOption, OnFinish onFinish);

  // Nothing when "user_id" is 0 or not a number, when "replay_data" is null, or when its text is not a
  // run.
  static std::optional<ReplaySet> Load(std::string_view json);
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/contract/ServerContract.h"

namespace game {

// The online-wins ranking, one page of whatever the server sends.
class VsRanking {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectVsRanking;

  struct VsRankingData {
    int rank = 0;
    std::string name;
    int userId = 0;
    int winCount = 0;
    std::map<std::string, int> tuningData;
  };

  int userRanking = 0;
  std::vector<VsRankingData> rankingList;

  using OnFinish = std::function<void(std::int64_t code, std::optional<VsRanking> ranking)>;

  static void GetVsRanking(int userId, OnFinish onFinish);
  // Entries 0 to "num" − 1; nothing when a required member is missing or of the wrong kind.
  static std::optional<VsRanking> Load(std::string_view json);
};

}  // namespace game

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

// One page of a course ranking, 50 entries to a page.
class Ranking {
 public:
  static constexpr std::string_view kScript = contract::script::kSelectRanking;
  // What GetRanking reports, without sending, when the device has no network at all.
  static constexpr std::int64_t kNoNetworkCode = 408;

  struct RankingData {
    int rank = 0;  // counted within the page, from 1
    std::string name;
    int userId = 0;
    std::string record;  // already formatted by Time
    int score = 0;
    // The server re-drives runs and could not prove this one (it came without its inputs).
    bool unverified = false;
    std::map<std::string, int> tuningData;
  };

  int userRanking = 0;
  int totalNum = 0;
  std::vector<RankingData> rankingList;

  using OnFinish = std::function<void(std::int64_t code, std::optional<Ranking> ranking)>;

  // `page` is 0-based. A page comes back only on 200.
  static void GetRanking(int userId, const std::string& trackId, int page, OnFinish onFinish);

  // The first "num" entries, in reply order. Nothing when a required member is missing or of the
  // wrong kind, in the page or in one of those entries.
  static std::optional<Ranking> Load(std::string_view json);

  // Milliseconds as "mm:ss:fff" of minutes within the hour, seconds and milliseconds: 65432 → "01:05:432",
  // 3725123 → "02:05:123".
  static std::string Time(int record);
};

}  // namespace game

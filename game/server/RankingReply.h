#pragma once

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "game/server/ReplyJson.h"

namespace game {

// The head every ranking reply shares ("error", "num", "user_ranking") and its "ranking" array.
struct RankingReply {
  nlohmann::json reply;
  int num = 0;
  int userRanking = 0;

  // Nothing when the text is not a ranking reply.
  static std::optional<RankingReply> Parse(std::string_view json) {
    auto reply = ReplyJson::ParseObject(json);
    if (!reply) return std::nullopt;
    const auto error = ReplyJson::Int(*reply, "error");
    const auto num = ReplyJson::Int(*reply, "num");
    const auto userRanking = ReplyJson::Int(*reply, "user_ranking");
    if (!error || !num || !userRanking) return std::nullopt;
    return RankingReply{std::move(*reply), *num, *userRanking};
  }

  // The entries of the page, each read by `loadEntry`; nothing when any of them is unreadable. "num" may
  // promise more than the array holds: the page is what actually arrived.
  template <typename Entry, typename LoadEntry>
  std::optional<std::vector<Entry>> Entries(LoadEntry loadEntry) const {
    std::vector<Entry> entries;
    if (num < 1) return entries;
    const auto list = reply.find("ranking");
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    const std::size_t count = std::min(static_cast<std::size_t>(num), list->size());
    for (std::size_t i = 0; i < count; ++i) {
      auto entry = loadEntry((*list)[i]);
      if (!entry) return std::nullopt;
      entries.push_back(std::move(*entry));
    }
    return entries;
  }
};

}  // namespace game

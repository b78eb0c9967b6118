#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/contract/ServerContract.h"

namespace backend {

struct UserInfo {
  int64_t id = 0;
  std::string name;
  int64_t attachmentId = 0;
  std::optional<std::string> messageJson;
};

// One finished time attack as uploaded; the texts are already checked and in their stored form.
struct RecordUpload {
  int64_t userId = 0;
  std::string name;
  int64_t recordMs = 0;
  int64_t score = 0;
  std::string trackId;
  std::string tuningJson;
  std::string replayJson;  // "[]" when the run has no samples
  bool hasReplay = false;
  int64_t attachmentId = 0;
  // Driven again by the server from its step inputs, and found to be the run claimed.
  bool verified = false;
};

enum class SaveOutcome { kNewBest, kNotBetter, kUnknownUser };

struct RankingEntry {
  int64_t rank = 0;  // overall rank, from 1
  int64_t userId = 0;
  std::string name;
  int64_t recordMs = 0;
  int64_t score = 0;
  std::string tuningJson;
  // The server drove the run again and found it the run claimed.
  bool verified = false;
};

struct RankingPage {
  std::vector<RankingEntry> entries;
  int64_t total = 0;
  int64_t userRank = 0;  // 0 when the asking player has no record on the course
};

// A page's entries as the ranking reply writes them out, and how many there are.
struct WrittenRankingPage {
  std::string text;
  size_t count = 0;
};
// Writes out the entries of page `page`; depends on nothing else, so its text can be kept.
using RankingPageWriter = std::function<std::string(std::span<const RankingEntry> entries, int64_t page)>;

// The total and the asking player's rank as of this read, with the page's entries already written.
struct WrittenRanking {
  int64_t total = 0;
  int64_t userRank = 0;
  std::shared_ptr<const WrittenRankingPage> page;
};

struct VsEntry {
  int64_t rank = 0;
  int64_t userId = 0;
  std::string name;
  int64_t winCount = 0;
  std::string tuningJson;
};

struct VsRankingPage {
  std::vector<VsEntry> entries;
  int64_t userRank = 0;
};

struct StoredReplay {
  int64_t userId = 0;
  std::string userName;
  std::string replayJson;
  int64_t attachmentId = 0;
};

// What a room service last said of itself: where players reach it and how full it is.
struct RoomServiceAnnouncement {
  std::string address;  // "host:port", as players connect to it
  int64_t players = 0;
  int64_t rooms = 0;
  int64_t capacity = 0;  // players it holds at most
  int64_t waiting = 0;   // rooms where a player waits for an opponent
};

// Which run a ghost request asks for.
enum class GhostChoice { kOwnBest = 1, kJustAbove = 2, kTop = 3, kNamedUser = 4 };

// Everything the scripts keep. Each call is one transaction: it either happens completely or not at
// all, and a call that returns has been made durable.
class Storage {
 public:
  static constexpr int kPageSize = game::contract::limit::kRankingPageSize;
  static constexpr int kVsRankingSize = game::contract::limit::kVsRankingSize;

  virtual ~Storage() = default;

  virtual int64_t CreateUser(const std::string& name) = 0;
  virtual std::optional<UserInfo> FindUser(int64_t userId) = 0;
  virtual std::optional<int64_t> BestRecord(int64_t userId, const std::string& trackId) = 0;

  // Keeps the user's best time per course (and that run's replay); later equal times do not count.
  virtual SaveOutcome SaveRecord(const RecordUpload& upload) = 0;
  // Page p holds overall ranks 50p+1 to 50p+50, ordered by time and then by who set it first.
  virtual RankingPage Ranking(const std::string& trackId, int64_t page, int64_t askingUserId) = 0;
  // The same, with the page written out by `write`. A storage may keep written pages until the course
  // changes (a new record, a renamed player), so every call for one storage passes the same writer.
  virtual WrittenRanking WrittenRankingPageOf(const std::string& trackId, int64_t page, int64_t askingUserId,
                                              const RankingPageWriter& write) {
    RankingPage ranking = Ranking(trackId, page, askingUserId);
    auto written = std::make_shared<WrittenRankingPage>();
    written->text = write(ranking.entries, page);
    written->count = ranking.entries.size();
    return {ranking.total, ranking.userRank, std::move(written)};
  }

  // Attaches a replay to the user's standing best run, provided that run's time lies within
  // [recordFromMs, recordToMs] and it is not verified; false when there is no such run. A verified
  // run's ghost is the run the server drove, and no replay sent on its own replaces it.
  virtual bool AttachReplay(int64_t userId, const std::string& trackId, const std::string& replayJson,
                            int64_t recordFromMs, int64_t recordToMs) = 0;
  // `userId` names the owner for kOwnBest and kNamedUser, and the asking player for kJustAbove.
  virtual std::optional<StoredReplay> FindReplay(const std::string& trackId, GhostChoice choice,
                                                 int64_t userId) = 0;

  // Returns false when the user is unknown.
  virtual bool AddVsResult(int64_t userId, bool won, const std::string& name,
                           const std::string& tuningJson) = 0;
  virtual VsRankingPage VsRanking(int64_t askingUserId) = 0;

  virtual bool SaveMessage(int64_t userId, const std::string& name, const std::string& messageJson) = 0;
  virtual bool SaveAttachment(int64_t userId, int64_t attachmentId) = 0;

  // The room services' directory. A service announces itself every second or two; `nowMs` is the
  // announcing server's clock (milliseconds since the epoch). Announcing again replaces what the
  // address said before.
  virtual void AnnounceRoomService(const RoomServiceAnnouncement& announcement, int64_t nowMs) = 0;
  // The address of a room service heard from at `seenSinceMs` or later and not full: one where a
  // player waits for an opponent if there is one, else the least loaded (players over capacity). Until
  // the service's next announcement the player handed out counts on it, as one more player and as
  // the opponent of a waiting one or a new waiting one: two players searching together meet, and
  // the pairs after them spread over the fleet. Nothing when no live service has room.
  // A player handed out needs a moment to reach the service: the players handed out in the window of
  // kHandoutSettleMs that began with the first of them are added to an announcement's players (some
  // may be counted twice, never more than one window's), and while that window lasts the waiting
  // ones stay as the handouts left them.
  // A phone on a slow network takes well over a second from the answer to its room (the cookie
  // exchange, the connect and the join each cost round trips), so the window allows three.
  static constexpr int64_t kHandoutSettleMs = 3000;
  virtual std::optional<std::string> TakeRoomService(int64_t seenSinceMs, int64_t nowMs) = 0;

  // A cheap round trip, for the health check.
  virtual bool Ping() = 0;
};

}  // namespace backend

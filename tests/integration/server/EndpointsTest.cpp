#include <gtest/gtest.h>

#include <atomic>

#include "backend/EmbeddedServer.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/server/CreateUser.h"
#include "game/server/GetAttachment.h"
#include "game/server/GetMessage.h"
#include "game/server/GetReplayData.h"
#include "game/server/GetUser.h"
#include "game/server/PlayerData.h"
#include "game/server/Ranking.h"
#include "game/server/SaveAttachment.h"
#include "game/server/SaveMessage.h"
#include "game/server/SaveRecord.h"
#include "game/server/SaveReplayData.h"
#include "game/server/TuningJson.h"
#include "game/server/VSResult.h"
#include "game/server/VsRanking.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/server/ChannelFixture.h"

// Every endpoint against the game's real server on loopback, with its own SQLite file.
namespace {

using game::GamePlayerPrefs;

class EndpointsTest : public mowrace::test::ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    backend::ServerConfig config;
    config.database = (mowrace::test::MakeTempDir("server-db") / "server.sqlite").string();
    config.accessLog = [this](const std::string& line) {
      if (line.find(" POST ") != std::string::npos) ++requests_;
    };
    server_ = std::make_unique<backend::EmbeddedServer>(config);
    server_->Start();
    Configure(server_->BaseUrl());
  }

  // The channel is looked up through Instance and may be null here, since one test destroys it
  // itself.
  void TearDown() override {
    // The channel keeps connections alive between requests; close them first, or the server waits out
    // their keep-alive time before it can stop.
    if (auto* channel = game::Communication::Instance()) engine::Destroy(channel->gameObject());
    // The destruction gets a frame to take effect before Stop is called.
    Frame();
    server_->Stop();
    ChannelFixture::TearDown();
  }

  // Registers through the endpoint, as the title scene does, and returns the stored id.
  int Register(const std::string& name) {
    // An empty optional means "no answer yet", which no status code could express. The id comes
    // from the preferences because the callback carries only the code. Fatal gtest assertions need
    // a void function, so this helper uses EXPECT: after a failure it carries on and returns
    // whatever id is stored.
    std::optional<std::int64_t> code;
    game::CreateUser::Save(name, [&](std::int64_t c) { code = c; });
    EXPECT_TRUE(FramesUntil([&] { return code.has_value(); }));
    EXPECT_EQ(code, 200);
    return GamePlayerPrefs::GetUserId();
  }

  // A run whose clock ends about a second after the goal, as the recorder leaves it.
  static std::vector<game::ReplayData> Run(float seconds) {
    // Samples lie 11 frames apart at 60 frames a second, starting at frame 11. For seconds = 1.0
    // the limit is 1.9 s, so the last of 10 samples is frame 110 at about 1.83 s. Frames divisible
    // by 4 (44, 88 and so on) get status 8, so every fourth sample differs from its neighbours.
    std::vector<game::ReplayData> run;
    for (int frame = 11; frame / 60.0f <= seconds + 0.9f; frame += 11) {
      const float t = frame / 60.0f;
      run.push_back({t, frame, {t * 0.5f, 0.0f, -t}, t * 10.0f, frame % 4 == 0 ? 8 : 0});
    }
    return run;
  }

  // Returns the status code, or -1 when no answer came in time, so a caller comparing with 200
  // fails in both cases. The run may be empty, which uploads a record without samples.
  std::int64_t Upload(int userId, const std::string& name, float seconds, int score, const std::string& track,
                      const std::string& tuning, const std::vector<game::ReplayData>& run, int attachment) {
    std::optional<std::int64_t> code;
    game::SaveRecord::Save(userId, name, game::SaveRecord::ToMilliseconds(seconds), score, track, tuning,
                           game::ReplayJson::Write(run), attachment, [&](std::int64_t c) { code = c; });
    EXPECT_TRUE(FramesUntil([&] { return code.has_value(); }));
    return code.value_or(-1);
  }

  // The code and the page are kept apart because an answer can come without a page. The wait
  // therefore hangs on the code, and callers must test the returned optional before using it.
  std::optional<game::Ranking> RankingPage(int userId, const std::string& track, int page) {
    std::optional<std::int64_t> code;
    std::optional<game::Ranking> ranking;
    game::Ranking::GetRanking(userId, track, page, [&](std::int64_t c, std::optional<game::Ranking> r) {
      code = c;
      ranking = std::move(r);
    });
    EXPECT_TRUE(FramesUntil([&] { return code.has_value(); }));
    EXPECT_EQ(code, 200);
    return ranking;
  }

  std::unique_ptr<backend::EmbeddedServer> server_;
  // Atomic so that the log callback may run on a server thread while the test reads the count.
  std::atomic<int> requests_{0};
};

// The names hold a double space, an ampersand and non-ASCII characters, which trimming or faulty
// escaping would change. The second registration must replace the stored name and yield a
// different id.
TEST_F(EndpointsTest, RegistrationStoresTheNewIdAndTheNameAsEntered) {
  const int first = Register("Hana  Mower & Co");
  EXPECT_GT(first, 0);
  EXPECT_EQ(GamePlayerPrefs::GetUserName(), "Hana  Mower & Co");
  const int second = Register("芝刈りの王");
  EXPECT_NE(second, first);
  EXPECT_EQ(GamePlayerPrefs::GetUserName(), "芝刈りの王");
}

// The slower run is uploaded first, so a list in upload order would put Kai on top and fail.
// Hana's 62.3 s has to move ahead of his 70.5 s.
TEST_F(EndpointsTest, AnUploadedRecordShowsUpInTheRankingPage) {
  const int kai = Register("Kai");
  ASSERT_EQ(Upload(kai, "Kai", 70.5f, 310, "0003", game::TuningJson::Write(1, 3, 0), Run(70.5f), 0), 200);
  const int hana = Register("Hana");
  ASSERT_EQ(Upload(hana, "Hana", 62.3456f, 340, "0003", game::TuningJson::Write(2, 2, 1), Run(62.3456f), 4),
            200);

  const auto page = RankingPage(hana, "0003", 0);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->totalNum, 2);
  // The place belongs to the player passed in the request, here Hana, and counts from 1, while
  // pages count from 0.
  EXPECT_EQ(page->userRanking, 1);
  ASSERT_EQ(page->rankingList.size(), 2u);
  const auto& top = page->rankingList[0];
  EXPECT_EQ(top.rank, 1);
  EXPECT_EQ(top.userId, hana);
  EXPECT_EQ(top.name, "Hana");
  // 62.3456 s is one minute, 2 seconds and 345 whole thousandths. The rest is cut off; rounding
  // would show 346.
  EXPECT_EQ(top.record, "01:02:345");
  EXPECT_EQ(top.score, 340);
  // Ties the argument order of TuningJson::Write to the keys: Write(2, 2, 1) is speed 2, steering
  // 2, accel 1.
  EXPECT_EQ(top.tuningData, (std::map<std::string, int>{{"speed", 2}, {"steering", 2}, {"accel", 1}}));
  EXPECT_EQ(page->rankingList[1].userId, kai);
  EXPECT_EQ(page->rankingList[1].record, "01:10:500");

  // A course without records still answers with a page, whose list is empty. An absent page would
  // mean that the request failed.
  const auto otherCourse = RankingPage(hana, "0004", 0);
  ASSERT_TRUE(otherCourse.has_value());
  EXPECT_TRUE(otherCourse->rankingList.empty());
}

TEST_F(EndpointsTest, TheGhostOfOnesOwnBestIsTheRunThatWasUploaded) {
  const int hana = Register("Hana");
  const auto run = Run(45.25f);
  ASSERT_EQ(Upload(hana, "Hana", 45.25f, 200, "0001", game::TuningJson::Current(), run, 6), 200);

  std::optional<std::int64_t> code;
  std::optional<game::GetReplayData::ReplaySet> ghost;
  // User 0 with "own best" asks for the player's own id, as the race start does.
  game::GetReplayData::Get(0, "0001", game::GetReplayData::kOwnBest,
                           [&](std::int64_t c, std::optional<game::GetReplayData::ReplaySet> s) {
                             code = c;
                             ghost = std::move(s);
                           });
  ASSERT_TRUE(FramesUntil([&] { return code.has_value(); }));
  EXPECT_EQ(code, 200);
  ASSERT_TRUE(ghost.has_value());
  EXPECT_EQ(ghost->replayUserId, hana);
  EXPECT_EQ(ghost->replayName, "Hana");
  EXPECT_EQ(ghost->attachmentId, 6);
  ASSERT_EQ(ghost->replayList.size(), run.size());
  // Guards the loop below, which would pass without checking anything if both lists were empty.
  ASSERT_GE(ghost->replayList.size(), 2u);
  // The floats are compared for exact equality. Times such as 11/60 have no short decimal form, so
  // the JSON must carry enough digits to restore the same float.
  for (size_t i = 0; i < run.size(); ++i) {
    EXPECT_EQ(ghost->replayList[i].time, run[i].time);
    EXPECT_EQ(ghost->replayList[i].frame, run[i].frame);
    EXPECT_EQ(ghost->replayList[i].pos.x, run[i].pos.x);
    EXPECT_EQ(ghost->replayList[i].pos.z, run[i].pos.z);
    EXPECT_EQ(ghost->replayList[i].angleY, run[i].angleY);
    EXPECT_EQ(ghost->replayList[i].status, run[i].status);
  }

  // The same player on a course without a run gets no ghost, and the race goes on without one.
  code.reset();
  // The code has to be emptied before this call, or the wait would end at once on the old 200. The
  // ghost still holds the first answer, so the final check passes only if the callback overwrites
  // it with nothing.
  game::GetReplayData::Get(0, "0002", game::GetReplayData::kOwnBest,
                           [&](std::int64_t c, std::optional<game::GetReplayData::ReplaySet> s) {
                             code = c;
                             ghost = std::move(s);
                           });
  ASSERT_TRUE(FramesUntil([&] { return code.has_value(); }));
  EXPECT_EQ(code, 200);
  EXPECT_FALSE(ghost.has_value());
}

// No frame runs between the three lookups, so they are pending together and each answer must find
// its own callback. The course is "0007" in the uploads and the number 7 in the lookups.
TEST_F(EndpointsTest, ChallengeLookupsInOneFrameEachGetTheirOwnPlayer) {
  const int kai = Register("Kai");
  ASSERT_EQ(Upload(kai, "Kai", 70.5f, 1, "0007", game::TuningJson::Current(), {}, 0), 200);
  const int hana = Register("Hana");
  ASSERT_EQ(Upload(hana, "Hana", 65.5f, 1, "0007", game::TuningJson::Current(), {}, 0), 200);

  // The code -1 marks a lookup that has not answered. The other numbers start at -1 too, so the
  // zeros expected for the unknown player can only come from the callback.
  struct Looked {
    std::int64_t code = -1;
    int userId = -1;
    std::string name;
    int record = -1;
  };
  Looked a, b, unknown;
  // The returned callback keeps a reference to its target, so the three results must stay alive
  // until the wait is over.
  auto into = [](Looked& out) {
    return [&out](std::int64_t code, int userId, const std::string& name, int record) {
      out = {code, userId, name, record};
    };
  };
  game::GetUser::Get(kai, 7, into(a));
  game::GetUser::Get(hana, 7, into(b));
  // An id that was never handed out is not an error: the answer is still 200, with id 0, an empty
  // name and record 0.
  game::GetUser::Get(hana + 1000, 7, into(unknown));
  ASSERT_TRUE(FramesUntil([&] { return a.code != -1 && b.code != -1 && unknown.code != -1; }));
  EXPECT_EQ(a.userId, kai);
  EXPECT_EQ(a.name, "Kai");
  EXPECT_EQ(a.record, 70500);
  EXPECT_EQ(b.userId, hana);
  EXPECT_EQ(b.name, "Hana");
  EXPECT_EQ(b.record, 65500);
  EXPECT_EQ(unknown.code, 200);
  EXPECT_EQ(unknown.userId, 0);
  EXPECT_EQ(unknown.name, "");
  EXPECT_EQ(unknown.record, 0);
}

TEST_F(EndpointsTest, MessagesAttachmentsAndGradeComeBackAsSaved) {
  const int hana = Register("Hana");
  std::vector<std::int64_t> writes;
  // Both writes must be answered before the reads start, or a read could overtake the write it
  // checks. Their order does not matter, since both codes are expected to be 200.
  game::SaveMessage::Save(hana, "Hana", game::GetMessage::MessageSet("Watch me", "Go!", "").ToJson(),
                          [&](std::int64_t c) { writes.push_back(c); });
  game::SaveAttachment::Save(hana, 9, [&](std::int64_t c) { writes.push_back(c); });
  ASSERT_TRUE(FramesUntil([&] { return writes.size() == 2; }));
  EXPECT_EQ(writes, (std::vector<std::int64_t>{200, 200}));

  std::optional<game::GetMessage::MessageSet> messages;
  int attachment = -1;
  std::optional<game::PlayerData> player;
  bool playerDone = false;
  game::GetMessage::Get(hana,
                        [&](std::int64_t, std::optional<game::GetMessage::MessageSet> s) { messages = s; });
  game::GetAttachment::Get(hana, [&](std::int64_t, int id) { attachment = id; });
  game::PlayerData::GetPlayerData(std::to_string(hana), [&](std::int64_t, std::optional<game::PlayerData> p) {
    player = p;
    playerDone = true;
  });
  // playerDone is kept apart from player, so an answer without a player ends the wait and fails at
  // its own check instead of looking like a timeout.
  ASSERT_TRUE(FramesUntil([&] { return messages.has_value() && attachment != -1 && playerDone; }));
  EXPECT_EQ(*messages, game::GetMessage::MessageSet("Watch me", "Go!", ""));
  EXPECT_EQ(attachment, 9);
  ASSERT_TRUE(player.has_value());
  EXPECT_EQ(player->grade, 0);
}

TEST_F(EndpointsTest, AnOnlineWinCountsInTheWinRanking) {
  const int hana = Register("Hana");
  std::optional<std::int64_t> code;
  game::VSResult::Update(hana, true, [&](std::int64_t c) { code = c; });
  ASSERT_TRUE(FramesUntil([&] { return code.has_value(); }));
  ASSERT_EQ(code, 200);

  std::optional<game::VsRanking> ranking;
  game::VsRanking::GetVsRanking(
      hana, [&](std::int64_t, std::optional<game::VsRanking> r) { ranking = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return ranking.has_value(); }));
  ASSERT_EQ(ranking->rankingList.size(), 1u);
  EXPECT_EQ(ranking->rankingList[0].userId, hana);
  EXPECT_EQ(ranking->rankingList[0].name, "Hana");
  EXPECT_EQ(ranking->rankingList[0].winCount, 1);
  // The test never names a tuning, so 1, 3, 0 is what a player who has chosen none is expected to
  // show.
  EXPECT_EQ(ranking->rankingList[0].tuningData,
            (std::map<std::string, int>{{"speed", 1}, {"steering", 3}, {"accel", 0}}));
}

// The record goes in first with an empty run, so there is one for the replay to join. The course
// is given twice, as "0005" and as 5.
TEST_F(EndpointsTest, AReplaySentOnItsOwnJoinsTheMatchingRecord) {
  const int hana = Register("Hana");
  ASSERT_EQ(Upload(hana, "Hana", 30.0f, 1, "0005", game::TuningJson::Current(), {}, 0), 200);
  std::optional<std::int64_t> code;
  game::SaveReplayData::Save(hana, "0005", 5, Run(30.0f), [&](std::int64_t c) { code = c; });
  ASSERT_TRUE(FramesUntil([&] { return code.has_value(); }));
  EXPECT_EQ(code, 200);
}

// No frame runs between the call and the first check, so the callback must fire inside GetRanking
// itself. gotPage starts as true so that only the callback can make it false.
TEST_F(EndpointsTest, WithoutNetworkTheRankingAnswers408AtOnceAndSendsNothing) {
  channel_->SetReachability([] { return false; });
  std::optional<std::int64_t> code;
  bool gotPage = true;
  game::Ranking::GetRanking(1, "0003", 0, [&](std::int64_t c, std::optional<game::Ranking> r) {
    code = c;
    gotPage = r.has_value();
  });
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 408);
  EXPECT_FALSE(gotPage);
  EXPECT_EQ(channel_->InFlight(), 0u);
  // Gives anything queued by mistake time to reach the server before the count is read.
  Frames(20);
  EXPECT_EQ(requests_.load(), 0);

  // Only the ranking asks; a registration still goes out.
  Register("Hana");
  // Going from 0 to 1 also shows that the counter works, so the zero above means something.
  EXPECT_EQ(requests_.load(), 1);
}

TEST_F(EndpointsTest, WithoutAChannelWritesSendNothingAndReadsFinishAtOnce) {
  engine::Destroy(channelObject_);
  Frames(2);
  ASSERT_EQ(game::Communication::Instance(), nullptr);

  // Without a channel the two groups differ: the four calls given this callback drop it, while the
  // eight below report back. A caller waiting on one of the first four would wait forever.
  int writeCallbacks = 0;
  auto write = [&](std::int64_t) { ++writeCallbacks; };
  game::SaveRecord::Save(1, "Hana", 1000, 1, "0001", game::TuningJson::Current(), "[]", 0, write);
  game::SaveReplayData::Save(1, "0001", 1, Run(1.0f), write);
  game::SaveMessage::Save(1, "Hana", game::GetMessage::MessageSet().ToJson(), write);
  game::SaveAttachment::Save(1, 3, write);

  std::vector<std::int64_t> readCodes;
  game::CreateUser::Save("Hana", [&](std::int64_t c) { readCodes.push_back(c); });
  game::GetUser::Get(1, 1, [&](std::int64_t c, int, const std::string&, int) { readCodes.push_back(c); });
  game::GetReplayData::Get(1, "0001", 1, [&](std::int64_t c, auto) { readCodes.push_back(c); });
  game::GetMessage::Get(1, [&](std::int64_t c, auto) { readCodes.push_back(c); });
  game::GetAttachment::Get(1, [&](std::int64_t c, int) { readCodes.push_back(c); });
  game::VsRanking::GetVsRanking(1, [&](std::int64_t c, auto) { readCodes.push_back(c); });
  game::VSResult::Update(1, false, [&](std::int64_t c) { readCodes.push_back(c); });
  game::PlayerData::GetPlayerData("1", [&](std::int64_t c, auto) { readCodes.push_back(c); });
  // All eight codes must be there before another frame runs, so each callback fires during its own
  // call. CreateUser and VSResult belong to this group although they store something.
  EXPECT_EQ(readCodes, std::vector<std::int64_t>(8, platform::HttpResponse::kNoResponse));

  Frames(20);
  EXPECT_EQ(writeCallbacks, 0);
  EXPECT_EQ(requests_.load(), 0);
  // A registration that got no response must leave the stored id at 0.
  EXPECT_EQ(GamePlayerPrefs::GetUserId(), 0);
}

}  // namespace

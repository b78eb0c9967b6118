#include <gtest/gtest.h>

#include "game/server/CreateUser.h"
#include "game/server/GetAttachment.h"
#include "game/server/GetMessage.h"
#include "game/server/GetReplayData.h"
#include "game/server/GetUser.h"
#include "game/server/PlayerData.h"
#include "game/server/Ranking.h"
#include "game/server/VsRanking.h"

// Fixed reply bodies fed straight to each endpoint's parser: the shapes the server may send, and the
// garbled ones a broken proxy or a half-written reply could produce, which must give the empty result.
namespace {

// The first four bodies are blank, not JSON or cut short. The last four are valid JSON but not
// objects, so a parser that checks only the syntax and then looks up a key would still fail on
// them.
const std::vector<std::string> kGarbled = {"",   "   ",  "not json", "{\"error\":0",
                                           "[]", "null", "42",       "\"text\""};

using Levels = std::map<std::string, int>;
// The levels a ranking row shows when its tuning is null, empty or unreadable. A change to the
// fallback in the parsers has to be matched here.
const Levels kStartingTuning{{"speed", 1}, {"steering", 3}, {"accel", 0}};

TEST(ReplyParsingTest, CreateUserTakesTheIdWhateverTheErrorSays) {
  struct Case {
    std::string body;
    std::optional<int> userId;
    int statusCode;
  };
  // The id decides whether there is a result, and the error is only carried along: id 57 with
  // error 1 still gives a user with status 1. A missing error counts as 0. An id of 99999999999
  // does not fit an int and 5.5 is not whole, so both are refused rather than cut to something
  // that fits.
  const std::vector<Case> cases = {
      {R"({"user_id":57,"error":0})", 57, 0},
      {R"({"user_id":57,"error":1})", 57, 1},
      {R"({"user_id":"58","error":"0"})", 58, 0},
      {R"({"user_id":59})", 59, 0},
      {R"({"error":0})", std::nullopt, 0},
      {R"({"user_id":null,"error":0})", std::nullopt, 0},
      {R"({"user_id":"abc","error":0})", std::nullopt, 0},
      {R"({"user_id":99999999999,"error":0})", std::nullopt, 0},
      {R"({"user_id":5.5,"error":0})", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto created = game::CreateUser::Load(c.body);
    // This has to stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(created.has_value(), c.userId.has_value());
    if (!created) continue;
    EXPECT_EQ(created->userId, *c.userId);
    EXPECT_EQ(created->statusCode, c.statusCode);
  }
  for (const auto& body : kGarbled) EXPECT_FALSE(game::CreateUser::Load(body).has_value()) << body;
}

TEST(ReplyParsingTest, GetUserFindsOnlyOnErrorZero) {
  struct Case {
    std::string body;
    int userId;
    std::string name;
    int record;
  };
  // The replies hold no user id, so a found user gets the 12 passed to Load and a refused one gets
  // 0. The error must be present and zero, unlike in CreateUser, where it may be missing. A null
  // name becomes empty text and the user is still found, but a missing or non-numeric record such
  // as 1:05 drops the whole user, name included.
  const std::vector<Case> cases = {
      {R"({"error":0,"name":"Hana","record":"65432"})", 12, "Hana", 65432},
      {R"({"error":"0","name":"Hana","record":65432})", 12, "Hana", 65432},
      {R"({"error":3,"name":"Hana","record":"65432"})", 0, "", 0},
      {R"({"error":"3","name":"Hana","record":"1"})", 0, "", 0},
      {R"({"error":0,"name":12345,"record":"1"})", 12, "12345", 1},
      {R"({"error":0,"name":null,"record":"1"})", 12, "", 1},
      {R"({"error":0,"name":"Hana"})", 0, "", 0},
      {R"({"error":0,"name":"Hana","record":"1:05"})", 0, "", 0},
      {R"({"name":"Hana","record":"1"})", 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto result = game::GetUser::Load(c.body, 12);
    EXPECT_EQ(result.userId, c.userId);
    EXPECT_EQ(result.name, c.name);
    EXPECT_EQ(result.record, c.record);
  }
  for (const auto& body : kGarbled) EXPECT_EQ(game::GetUser::Load(body, 12).userId, 0) << body;
}

TEST(ReplyParsingTest, PlayerDataNeedsAnIntegerGrade) {
  EXPECT_EQ(game::PlayerData::Load(R"({"grade":200})")->grade, 200);
  // The grade may be text, and the error field has no say: the line above parses without one.
  EXPECT_EQ(game::PlayerData::Load(R"({"error":0,"grade":"300"})")->grade, 300);
  EXPECT_FALSE(game::PlayerData::Load(R"({"grade":null})").has_value());
  EXPECT_FALSE(game::PlayerData::Load(R"({"error":0})").has_value());
  // Progress is optional. Its absence leaves the field empty and does not cost the player the
  // grade.
  EXPECT_FALSE(game::PlayerData::Load(R"({"grade":200})")->gameProgress.has_value());
  for (const auto& body : kGarbled) EXPECT_FALSE(game::PlayerData::Load(body).has_value()) << body;
}

// Builds one complete ranking row and appends the overrides before the closing brace. An override
// must start with a comma and may repeat a key already present; the tests count on the later of
// two equal keys winning. With ,"score":"" appended, the row holds 340 first and the empty text
// second, and the score reads as 0.
std::string RankingEntry(const std::string& overrides) {
  return R"({"rank":1,"name":"Hana","record":"65432","user_id":"12","tuning_json":"{\"speed\":2,\"steering\":2,\"accel\":1}","score":"340")" +
         overrides + "}";
}

TEST(ReplyParsingTest, RankingPageTakesTheFirstNumEntries) {
  // Three rows are sent but num is 2, so the third must be dropped even though it is well formed.
  // The total of 130 describes the whole ranking and is independent of the rows on this page.
  const auto page = game::Ranking::Load(
      R"({"error":"0","num":2,"total_num":"130","user_ranking":"7","ranking":[)" + RankingEntry("") + "," +
      R"({"rank":2,"name":"Kai","record":"70001","user_id":"13","tuning_json":null,"score":null},)" +
      R"({"rank":3,"name":"Extra","record":"1","user_id":"14","tuning_json":null,"score":"1"}]})");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->userRanking, 7);
  EXPECT_EQ(page->totalNum, 130);
  ASSERT_EQ(page->rankingList.size(), 2u);
  const auto& first = page->rankingList[0];
  EXPECT_EQ(first.rank, 1);
  EXPECT_EQ(first.name, "Hana");
  EXPECT_EQ(first.userId, 12);
  // The record is turned into display text during parsing: 65432 ms is 1 minute, 5 seconds and 432
  // ms.
  EXPECT_EQ(first.record, "01:05:432");
  EXPECT_EQ(first.score, 340);
  EXPECT_EQ(first.tuningData, (Levels{{"speed", 2}, {"steering", 2}, {"accel", 1}}));
  const auto& second = page->rankingList[1];
  EXPECT_EQ(second.name, "Kai");
  // A null score reads as 0 and a null tuning as the starting levels, so a row without either is
  // kept.
  EXPECT_EQ(second.score, 0);
  EXPECT_EQ(second.tuningData, kStartingTuning);
}

// Rows a re-driving server could not prove carry "verified":0; a proved row, or any row of a server that
// does not re-drive runs (no member at all), shows no mark.
TEST(ReplyParsingTest, OnlyRowsTheServerCouldNotProveAreUnverified) {
  const auto page = game::Ranking::Load(R"({"error":0,"num":3,"user_ranking":0,"ranking":[)" +
                                        RankingEntry(R"(,"verified":0)") + "," +
                                        RankingEntry(R"(,"verified":1)") + "," + RankingEntry("") + "]}");
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->rankingList.size(), 3u);
  EXPECT_TRUE(page->rankingList[0].unverified);
  EXPECT_FALSE(page->rankingList[1].unverified);
  EXPECT_FALSE(page->rankingList[2].unverified);
}

// Separates what a page can do without from what it cannot. A missing or unreadable total or score
// has a fallback, while a missing num, error, user ranking or row field refuses the page as a
// whole.
TEST(ReplyParsingTest, RankingEdgeCases) {
  struct Case {
    std::string name;
    std::string body;
    bool parses;
    // Rows that expect no page leave these out. The loop skips them before the values are
    // compared.
    size_t entries = 0;
    int totalNum = 0;
    int score = 0;
  };
  const std::string one = "[" + RankingEntry("") + "]";
  // The number of rows read is num held between 0 and the length of the list: 5 with one row gives
  // one entry, and -3 gives none. When the total is missing, null or not a number it takes the
  // value of num unchanged, which is why the negative row expects -3. With num 0 the list may be
  // absent altogether.
  const std::vector<Case> cases = {
      {"num 0 ignores the entries", R"({"error":0,"num":0,"user_ranking":0,"ranking":)" + one + "}", true, 0,
       0},
      {"negative num", R"({"error":0,"num":-3,"user_ranking":0,"ranking":)" + one + "}", true, 0, -3},
      {"num 0 without a list", R"({"error":0,"num":0,"user_ranking":"0"})", true, 0, 0},
      {"no total_num falls back to num", R"({"error":0,"num":1,"user_ranking":1,"ranking":)" + one + "}",
       true, 1, 1, 340},
      {"total_num not a number",
       R"({"error":0,"num":1,"total_num":"many","user_ranking":1,"ranking":)" + one + "}", true, 1, 1, 340},
      {"total_num null", R"({"error":0,"num":1,"total_num":null,"user_ranking":1,"ranking":)" + one + "}",
       true, 1, 1, 340},
      {"num beyond the list", R"({"error":0,"num":5,"total_num":5,"user_ranking":1,"ranking":)" + one + "}",
       true, 1, 5, 340},
      {"empty score",
       R"({"error":0,"num":1,"user_ranking":1,"ranking":[)" + RankingEntry(R"(,"score":"")") + "]}", true, 1,
       1, 0},
      {"score not a number",
       R"({"error":0,"num":1,"user_ranking":1,"ranking":[)" + RankingEntry(R"(,"score":"lots")") + "]}", true,
       1, 1, 0},
      {"error not an integer", R"({"error":"none","num":1,"user_ranking":1,"ranking":)" + one + "}", false},
      {"no error", R"({"num":1,"user_ranking":1,"ranking":)" + one + "}", false},
      {"no num", R"({"error":0,"user_ranking":1,"ranking":)" + one + "}", false},
      {"no user_ranking", R"({"error":0,"num":1,"ranking":)" + one + "}", false},
      {"ranking not a list", R"({"error":0,"num":1,"user_ranking":1,"ranking":{}})", false},
      {"entry not an object", R"({"error":0,"num":1,"user_ranking":1,"ranking":[7]})", false},
      {"entry without record",
       R"({"error":0,"num":1,"user_ranking":1,"ranking":[{"rank":1,"name":"x","user_id":"1"}]})", false},
      {"entry user_id not digits",
       R"({"error":0,"num":1,"user_ranking":1,"ranking":[)" + RankingEntry(R"(,"user_id":"u1")") + "]}",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = game::Ranking::Load(c.body);
    // A single bad row, such as one with the user id u1, makes the whole page empty. It is not
    // skipped, since that would shift the rows after it without notice.
    ASSERT_EQ(page.has_value(), c.parses);
    if (!page) continue;
    EXPECT_EQ(page->rankingList.size(), c.entries);
    EXPECT_EQ(page->totalNum, c.totalNum);
    // Pages without rows have no first element to look at.
    if (c.entries > 0) {
      EXPECT_EQ(page->rankingList[0].score, c.score);
    }
  }
  for (const auto& body : kGarbled) EXPECT_FALSE(game::Ranking::Load(body).has_value()) << body;
}

TEST(ReplyParsingTest, RankingRowWithNullOrBrokenTuningShowsTheStartingLevels) {
  // Each variant is appended after the valid tuning already in the row, so it takes effect by
  // being the later key. The last one is valid JSON text whose content is broken, which only the
  // second parse can notice.
  for (const std::string tuning :
       {R"("tuning_json":null)", R"("tuning_json":"")", R"("tuning_json":"{broken")"}) {
    SCOPED_TRACE(tuning);
    const auto page = game::Ranking::Load(R"({"error":0,"num":1,"user_ranking":1,"ranking":[)" +
                                          RankingEntry("," + tuning) + "]}");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rankingList[0].tuningData, kStartingTuning);
  }
}

TEST(ReplyParsingTest, VsRankingReadsWinsAndNullNames) {
  // The adjacent raw strings join into one body. The first row has a null name and null tuning and
  // must still be kept, with empty text and the starting levels; the second shows that real tuning
  // is read and not replaced by the fallback.
  const auto ranking = game::VsRanking::Load(
      R"({"error":0,"num":2,"user_ranking":"4","ranking":[)"
      R"({"rank":1,"name":null,"win_count":"9","user_id":"3","tuning_json":null},)"
      R"({"rank":2,"name":"Kai","win_count":"4","user_id":"8","tuning_json":"{\"speed\":3,\"steering\":1,\"accel\":1}"}]})");
  ASSERT_TRUE(ranking.has_value());
  EXPECT_EQ(ranking->userRanking, 4);
  ASSERT_EQ(ranking->rankingList.size(), 2u);
  EXPECT_EQ(ranking->rankingList[0].name, "");
  EXPECT_EQ(ranking->rankingList[0].winCount, 9);
  EXPECT_EQ(ranking->rankingList[0].tuningData, kStartingTuning);
  EXPECT_EQ(ranking->rankingList[1].userId, 8);
  EXPECT_EQ(ranking->rankingList[1].tuningData, (Levels{{"speed", 3}, {"steering", 1}, {"accel", 1}}));

  // With num 0 the list is not looked into, so the bare 1 in it does no harm. In the next check
  // num is 1, and a row holding nothing but a rank refuses the ranking.
  EXPECT_TRUE(
      game::VsRanking::Load(R"({"error":0,"num":0,"user_ranking":0,"ranking":[1]})")->rankingList.empty());
  EXPECT_FALSE(
      game::VsRanking::Load(R"({"error":0,"num":1,"user_ranking":0,"ranking":[{"rank":1}]})").has_value());
  for (const auto& body : kGarbled) EXPECT_FALSE(game::VsRanking::Load(body).has_value()) << body;
}

// A run as it travels in a reply: an array of samples written as JSON text. The outer quotes and
// the escaped inner ones belong to the value, so it can be pasted straight after a key.
const std::string kTwoSamples =
    R"("[{\"time\":0.18,\"frame\":11,\"pos\":{\"x\":1.0,\"y\":0.0,\"z\":2.0},\"angleY\":90.0,\"status\":0},)"
    R"({\"time\":0.36,\"frame\":22,\"pos\":{\"x\":1.5,\"y\":0.0,\"z\":2.0},\"angleY\":91.0,\"status\":8}]")";

TEST(ReplyParsingTest, ReplayDownloadNeedsAnOwnerAndARun) {
  struct Case {
    std::string name;
    std::string body;
    bool hasReplay;
    std::string owner;
    int attachmentId = 0;
  };
  // The owner must be a non-zero number and the replay must be text that parses to an array; a
  // real array in its place is refused, and so is text holding a single object. The attachment is
  // a mere extra: missing or unreadable, it becomes 0 and the run is kept. A numeric name is taken
  // as its text, 77 becoming "77".
  const std::vector<Case> cases = {
      {"a full reply",
       R"({"user_id":"12","replay_data":)" + kTwoSamples + R"(,"user_name":"Hana","attachment_id":"5"})",
       true, "Hana", 5},
      {"attachment as a number",
       R"({"user_id":"12","replay_data":)" + kTwoSamples + R"(,"user_name":"Hana","attachment_id":6})", true,
       "Hana", 6},
      {"no attachment", R"({"user_id":"12","replay_data":)" + kTwoSamples + R"(,"user_name":"Hana"})", true,
       "Hana", 0},
      {"attachment not a number",
       R"({"user_id":"12","replay_data":)" + kTwoSamples + R"(,"user_name":"Hana","attachment_id":"x"})",
       true, "Hana", 0},
      {"name as a number", R"({"user_id":"12","replay_data":)" + kTwoSamples + R"(,"user_name":77})", true,
       "77", 0},
      {"owner 0 with samples", R"({"user_id":"0","replay_data":)" + kTwoSamples + R"(,"user_name":"Hana"})",
       false},
      {"owner not a number", R"({"user_id":"nobody","replay_data":)" + kTwoSamples + "}", false},
      {"no owner", R"({"replay_data":)" + kTwoSamples + "}", false},
      {"null replay", R"({"user_id":"12","replay_data":null,"user_name":"Hana"})", false},
      {"no replay", R"({"user_id":"12","user_name":"Hana"})", false},
      {"replay not a run", R"({"user_id":"12","replay_data":"{\"time\":1}","user_name":"Hana"})", false},
      {"replay not text", R"({"user_id":"12","replay_data":[],"user_name":"Hana"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto set = game::GetReplayData::Load(c.body);
    ASSERT_EQ(set.has_value(), c.hasReplay);
    if (!set) continue;
    EXPECT_EQ(set->replayUserId, 12);
    EXPECT_EQ(set->replayName, c.owner);
    EXPECT_EQ(set->attachmentId, c.attachmentId);
    // The second sample is read below, so the length has to be certain first.
    ASSERT_EQ(set->replayList.size(), 2u);
    EXPECT_EQ(set->replayList[1].frame, 22);
    EXPECT_EQ(set->replayList[1].status, 8);
    // Exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(set->replayList[1].pos.x, 1.5f);
  }
  for (const auto& body : kGarbled) EXPECT_FALSE(game::GetReplayData::Load(body).has_value()) << body;
}

TEST(ReplyParsingTest, MessagesComeBackOnlyForAKnownUser) {
  using Set = game::GetMessage::MessageSet;
  const std::string filled =
      R"("{\"beforeStartMessage\":\"Hi\",\"startMessage\":\"Go\",\"goalMessage\":\"Bye\"}")";
  struct Case {
    std::string name;
    std::string body;
    Set expected;
  };
  // Messages need an error of 0, a non-zero numeric user and a readable inner object; failing one
  // of these gives the empty set, never part of the texts. Inside a readable object each message
  // stands alone: a missing one is empty while the others are kept, and the number 5 becomes the
  // text "5".
  const std::vector<Case> cases = {
      {"known user", R"({"error":0,"user_id":"12","message_json":)" + filled + "}", Set("Hi", "Go", "Bye")},
      {"user 0", R"({"error":0,"user_id":"0","message_json":)" + filled + "}", Set()},
      {"error set", R"({"error":1,"user_id":"12","message_json":)" + filled + "}", Set()},
      {"user not digits", R"({"error":0,"user_id":"me","message_json":)" + filled + "}", Set()},
      {"null messages", R"({"error":0,"user_id":"12","message_json":null})", Set()},
      {"messages not json", R"({"error":0,"user_id":"12","message_json":"hello"})", Set()},
      {"one message missing",
       R"({"error":0,"user_id":"12","message_json":"{\"startMessage\":\"Go\",\"goalMessage\":\"\"}"})",
       Set("", "Go", "")},
      {"a message as a number",
       R"({"error":0,"user_id":"12","message_json":"{\"beforeStartMessage\":5,\"startMessage\":\"Go\",\"goalMessage\":\"x\"}"})",
       Set("5", "Go", "x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game::GetMessage::Load(c.body), c.expected);
  }
  for (const auto& body : kGarbled) EXPECT_EQ(game::GetMessage::Load(body), Set()) << body;
}

TEST(ReplyParsingTest, AttachmentIsZeroUnlessCleanlyGiven) {
  struct Case {
    std::string body;
    int id;
  };
  // The id is taken only when the error is present and 0. The digits must fill the whole text, so
  // "14" gives 14 but "14 " with a trailing space gives 0, the same answer as for no attachment.
  const std::vector<Case> cases = {
      {R"({"error":0,"attachment_id":"14"})", 14},
      {R"({"error":0,"attachment_id":14})", 14},
      {R"({"error":0,"attachment_id":"x"})", 0},
      {R"({"error":2,"attachment_id":"14"})", 0},
      {R"({"attachment_id":"14"})", 0},
      {R"({"error":0})", 0},
      {R"({"error":0,"attachment_id":null})", 0},
      {R"({"error":0,"attachment_id":"14 "})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(game::GetAttachment::Load(c.body), c.id);
  }
  for (const auto& body : kGarbled) EXPECT_EQ(game::GetAttachment::Load(body), 0) << body;
}

}  // namespace

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/integration/server/ChannelFixture.h"
#include "tests/integration/server/RawHttpServer.h"
#include "tests/support/FreePort.h"

namespace {

using mowrace::test::RawHttpServer;

// One callback as it was received; -1 marks a code that was never filled in.
struct Reply {
  std::int64_t code = -1;
  std::string text;
};

class ChannelTest : public mowrace::test::ChannelFixture {
 protected:
  // Each callback appends an entry, so the size of the list is the number of callbacks and a
  // doubled one is visible.
  game::Communication::OnFinish Into(std::vector<Reply>& replies) {
    return [&replies](std::int64_t code, const std::string& text) { replies.push_back({code, text}); };
  }
};

// The port was free a moment ago and nobody listens on it, so a connection to it finds no server.
int ClosedPort() {
  return mowrace::test::FreeLoopbackPort();
}

TEST_F(ChannelTest, PostsTheKeyFirstThenTheFieldsInTheirOrder) {
  RawHttpServer server(RawHttpServer::Mode::Echo);
  Configure(server.Url(), platform::ServerSettings::kDefaultTimeout, "k7qzm2wxv9pt4nb6rdj3c");
  std::vector<Reply> replies;
  platform::HttpForm fields;
  // The name holds a space, an ampersand, an equals sign and a plus, each of which would change
  // the form's meaning if sent unescaped.
  fields.Add("user_id", -12).Add("name", "Hana & Kai=1+1").Add("record", 62345);
  channel_->Send("insert_record.json.php", fields, Into(replies));
  channel_->Send("select_vs_ranking.json.php", {}, Into(replies));
  ASSERT_TRUE(FramesUntil([&] { return replies.size() == 2; }));

  const auto lines = server.RequestLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "POST /api/insert_record.json.php HTTP/1.1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "POST /api/select_vs_ranking.json.php HTTP/1.1"),
            lines.end());
  std::vector<std::string> bodies{replies[0].text, replies[1].text};
  // The two exchanges may finish in either order, so the bodies are sorted. The one with the key
  // alone is the beginning of the other and comes first.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies[0], "api=k7qzm2wxv9pt4nb6rdj3c");
  EXPECT_EQ(bodies[1], "api=k7qzm2wxv9pt4nb6rdj3c&user_id=-12&name=Hana+%26+Kai%3D1%2B1&record=62345");
  EXPECT_EQ(replies[0].code, 200);
  EXPECT_EQ(replies[1].code, 200);
}

TEST_F(ChannelTest, TwoRequestsInOneFrameEachGetTheirOwnReply) {
  RawHttpServer server(RawHttpServer::Mode::Echo);
  Configure(server.Url());
  std::string first;
  std::string second;
  channel_->Send("a.json.php", platform::HttpForm{{"who", "first"}},
                 [&](std::int64_t, const std::string& t) { first = t; });
  channel_->Send("b.json.php", platform::HttpForm{{"who", "second"}},
                 [&](std::int64_t, const std::string& t) { second = t; });
  // Requests count as in flight from Send on, before any frame has run.
  EXPECT_EQ(channel_->InFlight(), 2u);
  ASSERT_TRUE(FramesUntil([&] { return !first.empty() && !second.empty(); }));
  EXPECT_NE(first.find("who=first"), std::string::npos);
  EXPECT_NE(second.find("who=second"), std::string::npos);
  EXPECT_EQ(channel_->InFlight(), 0u);
}

TEST_F(ChannelTest, CallbacksComeInTheOrderTheExchangesFinished) {
  RawHttpServer server(RawHttpServer::Mode::Echo);
  Configure(server.Url());
  std::vector<std::string> order;
  // The server holds this answer back for 600 ms, so the request sent second finishes first.
  channel_->Send("slow.json.php", platform::HttpForm{{"delay_ms", "600"}},
                 [&](std::int64_t, const std::string&) { order.push_back("slow"); });
  channel_->Send("quick.json.php", {}, [&](std::int64_t, const std::string&) { order.push_back("quick"); });
  ASSERT_TRUE(FramesUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
}

TEST_F(ChannelTest, AServerThatNeverFinishesAnsweringGivesOneFailureAfterTheTimeOut) {
  for (const auto mode : {RawHttpServer::Mode::Silent, RawHttpServer::Mode::HeaderOnly}) {
    SCOPED_TRACE(mode == RawHttpServer::Mode::Silent ? "silent" : "header only");
    RawHttpServer server(mode);
    Configure(server.Url(), std::chrono::milliseconds(1000));
    std::vector<Reply> replies;
    channel_->Send("select_ranking.json.php", platform::HttpForm{{"page", "0"}}, Into(replies));
    ASSERT_TRUE(FramesUntil([&] { return !replies.empty(); }));
    // Thirty more frames give a second callback the chance to appear before the count is checked.
    Frames(30);
    ASSERT_EQ(replies.size(), 1u);
    // An answer that stopped after its header must not pass for a success either.
    EXPECT_NE(replies[0].code, 200);
    // A single connection shows that the request was not tried again after the time-out.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(channel_->InFlight(), 0u);
  }
}

TEST_F(ChannelTest, NoServerToTalkToStillCallsBackOnceInALaterFrame) {
  RawHttpServer plain(RawHttpServer::Mode::Echo);
  struct Case {
    std::string name;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"nothing listening", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api"},
      {"https to a plain server", "https://127.0.0.1:" + std::to_string(plain.port()) + "/api"},
      {"no address configured", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.url, std::chrono::milliseconds(3000));
    std::vector<Reply> replies;
    channel_->Send("create_user.json.php", platform::HttpForm{{"name", "x"}}, Into(replies));
    // Even a failure that could be known at once must not call back from inside Send, so callers
    // can finish their own step first.
    EXPECT_TRUE(replies.empty());
    ASSERT_TRUE(FramesUntil([&] { return !replies.empty(); }));
    Frames(5);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].code, platform::HttpResponse::kNoResponse);
  }
}

TEST_F(ChannelTest, ACallbackMaySendTheNextRequest) {
  RawHttpServer server(RawHttpServer::Mode::Echo);
  Configure(server.Url());
  std::vector<std::string> bodies;
  channel_->Send("one.json.php", platform::HttpForm{{"step", "1"}},
                 [&](std::int64_t, const std::string& text) {
                   bodies.push_back(text);
                   // This Send is made while the channel is still delivering the first reply, so
                   // its list of requests changes in the middle of that work.
                   channel_->Send("two.json.php", platform::HttpForm{{"step", "2"}},
                                  [&](std::int64_t, const std::string& next) { bodies.push_back(next); });
                 });
  ASSERT_TRUE(FramesUntil([&] { return bodies.size() == 2; }));
  EXPECT_NE(bodies[0].find("step=1"), std::string::npos);
  EXPECT_NE(bodies[1].find("step=2"), std::string::npos);
}

TEST_F(ChannelTest, ADestroyedChannelDropsWhatIsInFlightWithoutCallingBack) {
  RawHttpServer server(RawHttpServer::Mode::Echo);
  Configure(server.Url());
  int calls = 0;
  channel_->Send("slow.json.php", platform::HttpForm{{"delay_ms", "200"}},
                 [&](std::int64_t, const std::string&) { ++calls; });
  // One frame lets the request get under way, so the channel is destroyed with an exchange still
  // open.
  Frame();
  engine::Destroy(channelObject_);
  Frames(2);
  EXPECT_EQ(game::Communication::Instance(), nullptr);
  // The answer is due after 200 ms. Running frames for 400 ms goes well past that, so a callback
  // that was still attached would have been counted.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < until) Frame();
  EXPECT_EQ(calls, 0);
}

}  // namespace

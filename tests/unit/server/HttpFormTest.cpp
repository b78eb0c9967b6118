/*
 * Checks exact text and exact answers for two small network helpers: the encoding of form fields
 * and the test for a server on this machine. Both work on strings alone here, so no server has to
 * run. The longer tests walk a table of inputs and name the failing row through a trace.
 */
#include <gtest/gtest.h>

#include "platform/net/HttpForm.h"
#include "platform/net/NetworkReachability.h"

namespace {

using platform::HttpForm;

TEST(HttpFormTest, KeepsFieldsInTheOrderTheyWereAdded) {
  HttpForm form;
  form.Add("zeta", "1").Add("alpha", std::int64_t{-42}).Add("mid", 7);
  EXPECT_EQ(form.Encode(), "zeta=1&alpha=-42&mid=7");
}

TEST(HttpFormTest, EncodesEveryCharacterAFormCanCarry) {
  struct Case {
    std::string value;
    std::string encoded;
  };
  // Text is escaped byte by byte, so each of the three Japanese characters becomes three escapes.
  // The explicit length 8 keeps the zero byte, at which a string built from the bare literal would
  // end.
  const std::vector<Case> cases = {
      {"plain-text_1.0~", "plain-text_1.0~"},
      {"two words", "two+words"},
      {"a&b=c+d", "a%26b%3Dc%2Bd"},
      {"100%", "100%25"},
      {R"({"speed":1})", "%7B%22speed%22%3A1%7D"},
      {"芝刈り", "%E8%8A%9D%E5%88%88%E3%82%8A"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"line\nbreak", "line%0Abreak"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(HttpForm::EncodeComponent(c.value), c.encoded);
  }
  EXPECT_EQ((HttpForm{{"k y", "v&w"}}.Encode()), "k+y=v%26w");
}

TEST(NetworkReachabilityTest, TellsALoopbackServerFromARemoteOne) {
  struct Case {
    std::string url;
    bool loopback;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:47831/api", true},
      {"http://127.1.2.3/api", true},
      {"http://localhost:8080/api", true},
      {"http://[::1]:9000/api", true},
      {"https://example.org/api", false},
      {"http://128.0.0.1/api", false},
      {"http://10.0.0.5/api", false},
      {"not a url", false},
      {"", false},
      {"http://127.0.0.1.example.org/api", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(platform::NetworkReachability::IsLoopbackUrl(c.url), c.loopback);
    if (c.loopback) {
      EXPECT_TRUE(platform::NetworkReachability::CanReach(c.url));
    }
  }
}

}  // namespace

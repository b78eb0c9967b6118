#include <gtest/gtest.h>

#include "backend/Form.h"
#include "backend/RequestError.h"
#include "backend/TextRules.h"

namespace backend {
namespace {

TEST(BackendTextRulesTest, ParseDecimalTakesOnlyPlainDecimalThatFits) {
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases{
      {"0", 0},
      {"62345", 62345},
      {"-7", -7},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDecimal(text), expected) << "\"" << text << "\"";
}

TEST(BackendTextRulesTest, TrackIdsAreExactlyFourDigits) {
  EXPECT_TRUE(IsTrackId("0003"));
  EXPECT_TRUE(IsTrackId("9999"));
  for (const char* bad : {"3", "003", "00003", "00a3", "-003", "' OR", ""})
    EXPECT_FALSE(IsTrackId(bad)) << bad;
}

TEST(BackendTextRulesTest, PrintableTextCountsCodePointsAndRefusesControlsAndBrokenUtf8) {
  const std::vector<std::pair<std::string, std::optional<size_t>>> cases{
      {"", 0},
      {"Ann", 3},
      {"芝刈り", 3},
      {"😀x", 2},
      {"Bob'); DROP TABLE users;--", 26},
      {"a\nb", std::nullopt},
      {"a\tb", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {"a\x7f", std::nullopt},
      {"\xc2\x85", std::nullopt},          // C1 control
      {"\xe2\x80\xa8", std::nullopt},      // line separator
      {"\xff", std::nullopt},              // not UTF-8 at all
      {"\xc3", std::nullopt},              // cut short
      {"\xc0\xaf", std::nullopt},          // overlong "/"
      {"\xed\xa0\x80", std::nullopt},      // surrogate
      {"\xf4\x90\x80\x80", std::nullopt},  // beyond Unicode
      // Bidirectional controls that make a name read as another: "evil" drawn as "live".
      {"\xe2\x80\xaelive", std::nullopt},  // U+202E right-to-left override
      {"a\xe2\x80\xaa"
       "b",
       std::nullopt},  // U+202A left-to-right embedding
      {"a\xe2\x81\xa7"
       "b",
       std::nullopt},  // U+2067 right-to-left isolate
      {"a\xe2\x81\xa9"
       "b",
       std::nullopt},  // U+2069 pop directional isolate
      {"a\xe2\x80\x8f"
       "b",
       std::nullopt},  // U+200F right-to-left mark
      {"a\xd8\x9c"
       "b",
       std::nullopt},                   // U+061C Arabic letter mark
      {"\xd8\xb9\xd9\x84\xd9\x8a", 3},  // Arabic letters themselves stay welcome
      {"a\xe2\x80\x94"
       "b",
       3},  // U+2014 em dash, next to the controls
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CountPrintableCodePoints(text), expected) << text;
}

TEST(BackendFormTest, TypedReadsNameTheFieldThatFailed) {
  Form form(
      {{"user_id", "12"}, {"page", "x"}, {"dup", "1"}, {"dup", "2"}, {"name", "  "}, {"track_id", "0007"}});
  EXPECT_EQ(form.UserId("user_id"), 12);
  EXPECT_EQ(form.TrackId("track_id"), "0007");
  const auto failure = [&](auto read) -> std::string {
    try {
      read();
    } catch (const RequestError& error) {
      EXPECT_EQ(error.HttpStatus(), 400);
      return error.what();
    }
    return "no error";
  };
  EXPECT_EQ(failure([&] { form.Integer("page", 0, 10); }), "field \"page\": not a decimal integer");
  EXPECT_EQ(failure([&] { form.Integer("user_id", 0, 10); }), "field \"user_id\": out of range 0..10");
  EXPECT_EQ(failure([&] { form.Text("dup"); }), "field \"dup\": given more than once");
  EXPECT_EQ(failure([&] { form.Text("missing"); }), "field \"missing\": missing");
  EXPECT_EQ(failure([&] { form.Name("name"); }), "field \"name\": empty");
  EXPECT_EQ(form.OptionalName("name"), "  ");
  EXPECT_EQ(Form({{std::string("user_id"), std::string("0")}}).UserIdOrZero("user_id"), 0);
  EXPECT_THROW(Form({{std::string("user_id"), std::string("0")}}).UserId("user_id"), RequestError);
  EXPECT_THROW(Form({{std::string("name"), std::string(33, 'x')}}).Name("name"), RequestError);
  EXPECT_EQ(Form({{std::string("name"), std::string(32, 'x')}}).Name("name").size(), 32u);
}

TEST(BackendFormTest, ParsesUrlEncodedBodiesAsTheGamesChannelWritesThem) {
  const Form form = Form::ParseUrlEncoded(
      "api=k7q&name=Bob%27%29%3B+DROP+TABLE+users%3B--&empty=&bare&replay_data=%5B%7B%22time%22%3A0.5%7D%5D&"
      "jp=%E8%8A%9D&&plus=a%2Bb");
  EXPECT_EQ(form.Text("api"), "k7q");
  EXPECT_EQ(form.Text("name"), "Bob'); DROP TABLE users;--");
  EXPECT_EQ(form.Text("empty"), "");
  EXPECT_EQ(form.Text("bare"), "");
  EXPECT_EQ(form.Text("replay_data"), R"([{"time":0.5}])");
  EXPECT_EQ(form.Text("jp"), "芝");
  EXPECT_EQ(form.Text("plus"), "a+b");
  EXPECT_EQ(Form::ParseUrlEncoded("").Fields().size(), 0u);
  for (const char* broken : {"a=%", "a=%4", "a=%zz", "a%=1", "a=%g0"}) {
    EXPECT_THROW(Form::ParseUrlEncoded(broken), RequestError) << broken;
  }
}

}  // namespace
}  // namespace backend

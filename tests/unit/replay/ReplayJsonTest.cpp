#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "sim/replay/ReplayJson.h"

namespace {

using game::ReplayData;
using game::ReplayJson;

std::string FloatText(float value) {
  std::string out;
  ReplayJson::AppendFloat(out, value);
  return out;
}

TEST(ReplayJsonTest, NumberFormat) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.18f, "0.180000007152557"},
      {90.0f, "90.0"},
      {0.0f, "0.0"},
      {1e-05f, "9.99999974737875E-06"},  // the float nearest 1E-05 lies just below it
      {0.0001f, "9.99999974737875E-05"},
      {0.5f, "0.5"},
      {-12.25f, "-12.25"},
      {1e15f, "999999986991104.0"},
      {1e16f, "1.00000002725642E+16"},
      {123456.0f, "123456.0"},
      {std::numeric_limits<float>::infinity(), "0.0"},  // never an unreadable replay
  };
  for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

// The writer's own digit generation must agree with the general printer on every float it handles.
TEST(ReplayJsonTest, NumberFormatAgreesWithTheGeneralPrinterAcrossFloats) {
  // Prints the float as a double with 15 significant digits, then applies the two replay
  // conventions: a capital E, and ".0" on text with neither point nor exponent. So 90 comes out of
  // to_chars as "90" and leaves as "90.0".
  auto reference = [](float value) {
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::general, 15);
    std::string text(buffer, end);
    for (char& c : text) c = c == 'e' ? 'E' : c;
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
  };
  // A fixed seed keeps the drawn bit patterns the same on each run, and the failing pattern is
  // printed as raw.
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t raw = bits(rng);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // Infinities and NaNs are left out because the writer replaces infinity with "0.0", which the
    // reference does not do.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(FloatText(value), reference(value)) << raw;
    ++checked;
  }
  // Plus the values a course produces most: short decimals around the track and the clock.
  for (int i = -100000; i <= 100000; ++i) {
    const float value = static_cast<float>(i) * 0.01f;
    ASSERT_EQ(FloatText(value), reference(value)) << value;
  }
  for (float value : {1e-4f, 9.9999e-5f, 1e14f, 9.99999e14f, 1e15f, 0.1f, 1.0f, 10.0f, 999999.9f}) {
    ASSERT_EQ(FloatText(value), reference(value)) << value;
  }
  // Random bits give a non-finite float about once in 256 draws, so some 199,200 of the 200,000
  // should count; the bound catches a loop that skips nearly everything.
  EXPECT_GT(checked, 190000);
}

TEST(ReplayJsonTest, WritesMembersInOrderWithoutWhiteSpace) {
  EXPECT_EQ(ReplayJson::Write({}), "[]");
  std::vector<ReplayData> run = {{0.18f, 11, {1.5f, 0.0f, -3.25f}, 90.0f, 0},
                                 {0.36f, 22, {2, 0, -3}, 350.0f, 12}};
  EXPECT_EQ(
      ReplayJson::Write(run),
      "[{\"time\":0.180000007152557,\"frame\":11,\"pos\":{\"x\":1.5,\"y\":0.0,\"z\":-3.25},\"angleY\":90.0,"
      "\"status\":0},{\"time\":0.360000014305115,\"frame\":22,\"pos\":{\"x\":2.0,\"y\":0.0,\"z\":-3.0},"
      "\"angleY\":350.0,\"status\":12}]");
}

TEST(ReplayJsonTest, WriteThenReadGivesBackTheSameFloatsBitForBit) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-500.0f, 500.0f);
  std::vector<ReplayData> run;
  for (int i = 1; i <= 1650; ++i) {
    run.push_back({i * 0.1834f, i * 11, {any(rng), any(rng) * 1e-6f, any(rng)}, any(rng), (i % 4) * 2});
  }
  run.push_back({1e-30f, 0, {-0.0f, 3e20f, 1e-7f}, 0.1f, 0});
  auto back = ReplayJson::Read(ReplayJson::Write(run));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), run.size());
  for (size_t i = 0; i < run.size(); ++i) {
    const float in[] = {run[i].time, run[i].pos.x, run[i].pos.y, run[i].pos.z, run[i].angleY};
    const float out[] = {(*back)[i].time, (*back)[i].pos.x, (*back)[i].pos.y, (*back)[i].pos.z,
                         (*back)[i].angleY};
    // Bit for bit on purpose: the format must give back the very floats it was given.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0) << "sample " << i;
    EXPECT_EQ((*back)[i].frame, run[i].frame);
    EXPECT_EQ((*back)[i].status, run[i].status);
  }
}

TEST(ReplayJsonTest, ReadsByNameInAnyOrderAndSkipsUnknownMembers) {
  auto run = ReplayJson::Read(
      " [ {\"status\":8,\"extra\":[1,{\"a\":null},\"x\\\"y\"],\"pos\":{\"z\":3,\"x\":1.5E+1,\"w\":true},"
      "\"frame\":33,\"time\":2,\"angleY\":-45.5} ] ");
  ASSERT_TRUE(run);
  ASSERT_EQ(run->size(), 1u);
  // The text has no y, so it must come back as 0; the whole number 3 and the exponent form 1.5E+1
  // are both accepted as floats.
  EXPECT_EQ((*run)[0], (ReplayData{2.0f, 33, {15.0f, 0.0f, 3.0f}, -45.5f, 8}));
}

TEST(ReplayJsonTest, RejectsMalformedTextWithAReason) {
  const char* bad[] = {
      "",
      "{}",
      "[",
      "[{]",
      "[{\"time\":}]",
      "[{\"time\":1.}]",
      "[{\"time\":1e400}]",
      "[{\"frame\":99999999999}]",
      "[{\"frame\":1}] trailing",
      "[{\"frame\":1},]",
      "[{\"time\":\"1\"}]",
      "[{\"x\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]",
      "[{\"name\":\"unterminated}]",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ReplayJson::Read(text, &error)) << text;
    // Even empty text must yield a message that gives a byte position.
    EXPECT_NE(error.find("at byte"), std::string::npos) << text;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "game/replay/ReplayJson.h"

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

TEST(ReplayJsonTest, WritesMembersInOrderWithoutWhiteSpace) {
  EXPECT_EQ(ReplayJson::Write({}), "[]");
  std::vector<ReplayData> run = {{0.18f, 11, {1.5f, 0.0f, -3.25f}, 90.0f, 0}, {0.36f, 22, {2, 0, -3}, 350.0f, 12}};
  EXPECT_EQ(ReplayJson::Write(run),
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
    const float out[] = {(*back)[i].time, (*back)[i].pos.x, (*back)[i].pos.y, (*back)[i].pos.z, (*back)[i].angleY};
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
    EXPECT_NE(error.find("at byte"), std::string::npos) << text;
  }
}

}  // namespace

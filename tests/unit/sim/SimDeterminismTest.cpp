#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <vector>

#include "sim/course/CourseField.h"
#include "sim/mower/MowerMotion.h"
#include "sim/mower/StepMath.h"
#include "sim/race/RaceBook.h"
#include "sim/race/Redrive.h"
#include "tests/support/TestPaths.h"

namespace {

// A fixed, busy input script: every few steps the thumbs, the drift, the wide drag, reversing and the
// boost change, so the drive goes through grass, fences, bare ground, boost and energy grass.
sim::InputRecord Script(uint64_t steps) {
  sim::InputRecord inputs;
  uint32_t seed = 20270104u;
  uint8_t bits = 0;
  for (uint64_t i = 0; i < steps; ++i) {
    if (i % 17 == 0) {
      seed = seed * 1664525u + 1013904223u;
      bits = static_cast<uint8_t>((seed >> 24) & sim::StepInput::ALL & ~sim::StepInput::BRAKE);
      // Mostly forward, so the mower gets around the course rather than spinning on the spot.
      if ((seed >> 8) % 3 != 0) bits &= sim::StepInput::LEFT | sim::StepInput::RIGHT | sim::StepInput::BOOST;
    }
    inputs.Add(sim::StepInput{bits});
  }
  return inputs;
}

// Every step's state folded into one number.
uint64_t DriveHash(const sim::RaceSetup& setup, const sim::InputRecord& inputs) {
  sim::CourseField field(setup.course);
  sim::MowerMotion mower;
  mower.SetupMotion(setup.mower, game::TuningLevels{2, 2, 1});
  mower.field = &field;
  mower.Place(setup.startPosition, sim::YawRotation(setup.startYaw));
  mower.isStop = false;
  uint64_t h = 0;
  for (const auto& run : inputs.runs) {
    for (uint32_t i = 0; i < run.count; ++i) {
      mower.ApplyInput(run.input);
      mower.MotionStep(sim::MowerMotion::FIXED_STEP);
      h = (h ^ mower.StateHash()) * 1099511628211ULL;
    }
  }
  return h;
}

// The numbers this build of the motion model gives for the script on three courses. They are the same
// under clang and GCC, with or without sanitizers and optimisation (tests/unit/sim/run_gcc_golden.sh
// builds this test with GCC). A change here means recorded runs no longer drive as they did: either a
// fault crept into the step (frame time, an uninitialised value, a libm call, fused arithmetic), or the
// model changed on purpose, and then SIM_VERSION goes up with the new numbers.
TEST(SimDeterminism, AScriptedDriveGivesTheGoldenStateOnEveryBuild) {
  const sim::RaceBook book = sim::RaceBook::Load(mowrace::test::AssetDir());
  const sim::InputRecord inputs = Script(4500);
  const struct {
    const char* course;
    uint64_t golden;
  } cases[] = {
      {"Track0001", 0x3e6e2f7591d48ec6ULL},
      {"Track0005", 0x8b588204901f4294ULL},
      {"Track0013", 0x3acea08846a169f9ULL},
  };
  for (const auto& c : cases) {
    const sim::RaceSetup* setup = book.Find(c.course);
    ASSERT_NE(setup, nullptr) << c.course;
    const uint64_t h = DriveHash(*setup, inputs);
    std::printf("%s 0x%016" PRIx64 "\n", c.course, h);
    EXPECT_EQ(h, c.golden) << c.course;
  }
}

// Our sine and cosine against the library's, to well within a float's precision, over many turns.
TEST(SimDeterminism, OwnSineAndCosineMatchTheLibrarys) {
  for (double x = -20.0; x <= 20.0; x += 0.0137) {
    double s = 0.0;
    double c = 0.0;
    sim::SinCos(x, s, c);
    EXPECT_NEAR(s, std::sin(x), 1e-12) << x;
    EXPECT_NEAR(c, std::cos(x), 1e-12) << x;
  }
}

// A kept turn is bit for bit the turn built afresh, through a run of angles that holds, changes and
// comes back. 0 and -0 are equal floats whose turns differ in the sign of their zeros, so a turn kept
// for one must not be handed out for the other.
TEST(SimDeterminism, AKeptTurnIsTheFreshTurnBitForBit) {
  const float angles[] = {0.0f, 0.0f, -0.0f, -0.0f, 0.0f, 3.5f, 3.5f, -3.5f, 1e-30f, 90.0f, 90.0f, -0.0f};
  const glm::vec3 axes[] = {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.8f)};
  for (const glm::vec3& axis : axes) {
    sim::TurnMemo memo;
    for (float degrees : angles) {
      const glm::quat kept = memo.AngleAxisDegrees(degrees, axis);
      const glm::quat fresh = sim::AngleAxisDegrees(degrees, axis);
      EXPECT_TRUE(sim::SameBits(kept, fresh))
          << degrees << (std::signbit(degrees) ? " (negative)" : "") << " about y " << axis.y;
    }
  }
}

// The step's normalise is glm::normalize bit for bit: for vectors within the table's reach of unit
// length (headings turned a little, crossed with the up axis, nudged by a few units in the last place)
// and for ones far from it, down to the zero vector.
TEST(SimDeterminism, NormaliseGivesGlmsBitsNearAndFarFromUnitLength) {
  std::vector<glm::vec3> vectors = {glm::vec3(0.0f),
                                    glm::vec3(1.0f, 0.0f, 0.0f),
                                    glm::vec3(-0.0f, 0.0f, 1.0f),
                                    glm::vec3(3.0f, -4.0f, 12.0f),
                                    glm::vec3(1e-3f, 2e-3f, 0.0f),
                                    glm::vec3(1e20f, 1.0f, -1e20f)};
  uint32_t seed = 1u;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float yaw = static_cast<float>(seed >> 8) * (6.2831853f / 16777216.0f);
    glm::vec3 v(std::sin(yaw), (i % 3 == 0) ? 0.0f : 1e-4f * std::cos(yaw * 7.0f), std::cos(yaw));
    if (i % 2 == 0) v = glm::normalize(v);
    // A few units in the last place off, either way, on one component.
    const int nudge = static_cast<int>(seed % 17) - 8;
    v.x = std::nextafter(v.x, nudge < 0 ? -2.0f : 2.0f);
    for (int n = 1; n < std::abs(nudge); ++n) v.z = std::nextafter(v.z, nudge < 0 ? -2.0f : 2.0f);
    vectors.push_back(v);
    vectors.push_back(v * 1.001f);
  }
  int mismatches = 0;
  for (const glm::vec3& v : vectors) {
    const glm::vec3 ours = sim::Normalize(v);
    const glm::vec3 glms = glm::normalize(v);
    if (!sim::SameBits(ours, glms) && ++mismatches <= 5)
      ADD_FAILURE() << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  }
  EXPECT_EQ(mismatches, 0);
}

// Driving the same inputs twice over fresh fields gives the same result: nothing is left over from a
// drive in shared state, and the cut grass of one drive does not reach the next.
TEST(SimDeterminism, RedrivingTwiceGivesTheSameResult) {
  const sim::RaceBook book = sim::RaceBook::Load(mowrace::test::AssetDir());
  const sim::RaceSetup* setup = book.Find("Track0002");
  ASSERT_NE(setup, nullptr);
  const sim::InputRecord inputs = Script(3000);
  const sim::RedriveResult a = sim::Redrive(*setup, game::TuningLevels{1, 3, 0}, inputs, true);
  const sim::RedriveResult b = sim::Redrive(*setup, game::TuningLevels{1, 3, 0}, inputs, true);
  EXPECT_EQ(a.stateHash, b.stateHash);
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.stepsDriven, 3000u);
}

}  // namespace

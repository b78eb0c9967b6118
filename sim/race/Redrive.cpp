#include "sim/race/Redrive.h"

#include <cmath>

#include "sim/course/CourseField.h"
#include "sim/mower/MowerMotion.h"
#include "sim/mower/StepMath.h"
#include "sim/race/LapRule.h"

namespace sim {

namespace {

game::ReplayData Sample(const MowerMotion& mower, uint64_t step) {
  // The yaw of the body, as the game's recorder takes it from the body's world rotation: degrees from
  // +z towards +x, from 0 up to 360. Only the ghost's looks read it, never a step.
  const glm::vec3 f = (mower.rotation * mower.bodyRotation) * glm::vec3(0.0f, 0.0f, 1.0f);
  float yaw = glm::degrees(std::atan2(f.x, f.z));
  if (yaw < 0.0f) yaw += 360.0f;
  if (yaw >= 360.0f) yaw -= 360.0f;
  game::ReplayData d;
  d.time = static_cast<float>(static_cast<double>(step) * MowerMotion::FIXED_STEP);
  d.frame = static_cast<int>(step);
  d.pos = {mower.position.x, mower.position.y, mower.position.z};
  d.angleY = yaw;
  d.status = mower.status();
  return d;
}

}  // namespace

RedriveResult Redrive(const RaceSetup& setup, game::TuningLevels tuning, const InputRecord& inputs,
                      bool keepPath) {
  CourseField field(setup.course);
  MowerMotion mower;
  mower.SetupMotion(setup.mower, tuning);
  mower.field = &field;
  mower.Place(setup.startPosition, YawRotation(setup.startYaw));
  mower.isStop = false;

  LapRule rule;
  rule.zones = {ZoneBox::FromCells(setup.course.points[0]), ZoneBox::FromCells(setup.course.points[1]),
                ZoneBox::FromCells(setup.course.points[2]), ZoneBox::FromCells(setup.course.goal)};
  rule.maxLap = setup.laps;
  rule.Init();

  RedriveResult result;
  if (keepPath) {
    result.path.reserve(static_cast<size_t>(inputs.StepCount() / PATH_INTERVAL + 2));
    result.path.push_back(Sample(mower, 0));
  }
  uint64_t step = 0;
  for (const InputRecord::Run& run : inputs.runs) {
    for (uint32_t i = 0; i < run.count && !result.finished; ++i) {
      mower.ApplyInput(run.input);
      mower.MotionStep(MowerMotion::FIXED_STEP);
      step += 1;
      if (keepPath && step % PATH_INTERVAL == 0) result.path.push_back(Sample(mower, step));
      const LapRule::Event event = rule.Step(mower.position);
      if (event != LapRule::Event::None) result.lapSteps.push_back(step);
      if (rule.finished()) {
        result.finished = true;
        result.finishStep = step;
      }
    }
    if (result.finished) break;
  }
  // The path ends where the run ended, on its last lap's goal: a ghost sampled only every few steps
  // would otherwise stop short of the line, and a race against it could not time its finish.
  if (keepPath && step % PATH_INTERVAL != 0) result.path.push_back(Sample(mower, step));
  result.stepsDriven = step;
  result.stateHash = mower.StateHash();
  return result;
}

}  // namespace sim

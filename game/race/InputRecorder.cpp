#include "game/race/InputRecorder.h"

#include "game/mower/LawnMower.h"
#include "sim/race/SimVersion.h"

namespace game {

void InputRecorder::Start(LawnMower& mower, const std::string& course) {
  Stop();
  record_ = sim::InputRecord();
  record_.simVersion = sim::SIM_VERSION;
  record_.course = course;
  record_.mowerId = mower.lawnMowerData.LAWN_MOWER_ID;
  record_.tuning = mower.tuningData.GetLevels();
  mower_ = &mower;
  // The recorder lives in the race controller, which outlives every step of its own race.
  token_ = mower.stepped.Subscribe([this](sim::StepInput input) { record_.Add(input); });
}

void InputRecorder::Stop() {
  if (LawnMower* m = mower_.get()) m->stepped.Unsubscribe(token_);
  mower_ = {};
  token_ = 0;
}

std::string InputRecorder::Json() const {
  return record_.runs.empty() ? std::string() : record_.Write();
}

}  // namespace game

#include "backend/ReplayJson.h"

#include <cmath>
#include <string>

#include "backend/RequestError.h"
#include "sim/replay/ReplayJson.h"

namespace backend {
namespace {

constexpr double kMaxTimeSeconds = static_cast<double>(game::contract::limit::kMaxRecordMs) / 1000.0;

}  // namespace

ReplaySummary ReplayJson::Check(std::string_view fieldName, std::string_view text) {
  const std::string field(fieldName);
  game::ReplayReadRules rules;
  rules.maxSamples = kMaxSamples;
  rules.completeSamples = true;
  std::string error;
  const auto samples = game::ReplayJson::Read(text, &error, rules);
  if (!samples) throw RequestError::BadField(field, "not a replay: " + error);

  ReplaySummary summary;
  int64_t lastFrame = -1;
  for (const game::ReplayData& sample : *samples) {
    // The reader keeps every number inside a float and an int; the race clock must also lie within
    // what a record may claim, so nothing computed from it later can overflow.
    const double time = sample.time;
    if (!(time >= 0.0 && time <= kMaxTimeSeconds) || sample.frame < 0) {
      throw RequestError::BadField(field,
                                   "sample " + std::to_string(summary.sampleCount) + " is out of range");
    }
    // The recorder appends as the race clock runs; a run that goes back in time was not recorded.
    if (sample.frame <= lastFrame || time < summary.lastTime) {
      throw RequestError::BadField(field, "samples out of order");
    }
    lastFrame = sample.frame;
    summary.lastTime = time;
    ++summary.sampleCount;
  }
  return summary;
}

bool ReplayJson::AgreesWithRecord(const ReplaySummary& replay, int64_t recordMs) {
  if (replay.sampleCount == 0) return true;
  const int64_t lastMs = LastMs(replay);
  return lastMs >= recordMs - kMayEndBeforeRecordMs && lastMs <= recordMs + kMayRunPastRecordMs;
}

int64_t ReplayJson::LastMs(const ReplaySummary& replay) {
  return std::llround(replay.lastTime * 1000.0);
}

}  // namespace backend

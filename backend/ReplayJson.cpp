#include "backend/ReplayJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/RequestError.h"

namespace backend {
namespace {

bool IsFiniteNumber(const nlohmann::json& value) {
  return value.is_number() && std::isfinite(value.get<double>());
}

bool IsInteger(const nlohmann::json& value) {
  return value.is_number_integer();
}

bool IsSample(const nlohmann::json& sample) {
  if (!sample.is_object()) return false;
  const auto time = sample.find("time");
  const auto frame = sample.find("frame");
  const auto pos = sample.find("pos");
  const auto angle = sample.find("angleY");
  const auto status = sample.find("status");
  if (time == sample.end() || frame == sample.end() || pos == sample.end() || angle == sample.end() ||
      status == sample.end()) {
    return false;
  }
  if (!IsFiniteNumber(*time) || !IsInteger(*frame) || !IsFiniteNumber(*angle) || !IsInteger(*status)) {
    return false;
  }
  if (!pos->is_object()) return false;
  for (const char* axis : {"x", "y", "z"}) {
    const auto it = pos->find(axis);
    if (it == pos->end() || !IsFiniteNumber(*it)) return false;
  }
  return time->get<double>() >= 0.0 && frame->get<int64_t>() >= 0;
}

}  // namespace

ReplaySummary ReplayJson::Check(std::string_view fieldName, std::string_view text) {
  const std::string field(fieldName);
  const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) throw RequestError::BadField(field, "not JSON");
  if (!parsed.is_array()) throw RequestError::BadField(field, "not a list of samples");
  if (parsed.size() > kMaxSamples) throw RequestError::BadField(field, "too many samples");

  ReplaySummary summary;
  int64_t lastFrame = -1;
  for (const auto& sample : parsed) {
    if (!IsSample(sample)) {
      throw RequestError::BadField(field, "sample " + std::to_string(summary.sampleCount) + " is malformed");
    }
    const double time = sample["time"].get<double>();
    const int64_t frame = sample["frame"].get<int64_t>();
    // The recorder appends as the race clock runs; a run that goes back in time was not recorded.
    if (frame <= lastFrame || time < summary.lastTime) {
      throw RequestError::BadField(field, "samples out of order");
    }
    lastFrame = frame;
    summary.lastTime = time;
    ++summary.sampleCount;
  }
  return summary;
}

bool ReplayJson::AgreesWithRecord(const ReplaySummary& replay, int64_t recordMs) {
  if (replay.sampleCount == 0) return true;
  const double lastMs = replay.lastTime * 1000.0;
  return lastMs >= static_cast<double>(recordMs - kMayEndBeforeRecordMs) &&
         lastMs <= static_cast<double>(recordMs + kMayRunPastRecordMs);
}

}  // namespace backend

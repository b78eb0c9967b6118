#include "sim/replay/InputRecord.h"

#include <nlohmann/json.hpp>

namespace sim {

void InputRecord::Add(StepInput input) {
  if (!runs.empty() && runs.back().input == input && runs.back().count < UINT32_MAX) {
    runs.back().count += 1;
    return;
  }
  runs.push_back({1, input});
}

uint64_t InputRecord::StepCount() const {
  uint64_t n = 0;
  for (const Run& run : runs) n += run.count;
  return n;
}

std::string InputRecord::Write() const {
  std::string out = "{\"sim\":" + std::to_string(simVersion) +
                    ",\"course\":" + nlohmann::json(course).dump() + ",\"mower\":" + std::to_string(mowerId) +
                    ",\"tuning\":[" + std::to_string(tuning.speed) + "," + std::to_string(tuning.steering) +
                    "," + std::to_string(tuning.accel) + "],\"steps\":[";
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) out += ',';
    out += '[' + std::to_string(runs[i].count) + ',' + std::to_string(runs[i].input.bits) + ']';
  }
  out += "]}";
  return out;
}

namespace {

std::optional<InputRecord> Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return std::nullopt;
}

bool SmallInt(const nlohmann::json& j, int lo, int hi, int& out) {
  if (!j.is_number_integer()) return false;
  const int64_t v = j.get<int64_t>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<InputRecord> InputRecord::Read(std::string_view text, uint64_t maxSteps, std::string* error) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Fail(error, "the inputs are not a JSON object");
  InputRecord record;
  if (!j.contains("sim") || !SmallInt(j["sim"], 0, 1'000'000, record.simVersion))
    return Fail(error, "the inputs carry no simulation version");
  if (!j.contains("course") || !j["course"].is_string() || j["course"].get<std::string>().size() > 64)
    return Fail(error, "the inputs name no course");
  record.course = j["course"].get<std::string>();
  if (!j.contains("mower") || !SmallInt(j["mower"], 0, 999'999, record.mowerId))
    return Fail(error, "the inputs name no mower");
  const auto tuning = j.find("tuning");
  if (tuning == j.end() || !tuning->is_array() || tuning->size() != 3 ||
      !SmallInt((*tuning)[0], 0, 1000, record.tuning.speed) ||
      !SmallInt((*tuning)[1], 0, 1000, record.tuning.steering) ||
      !SmallInt((*tuning)[2], 0, 1000, record.tuning.accel))
    return Fail(error, "the inputs carry no tuning levels");
  const auto steps = j.find("steps");
  if (steps == j.end() || !steps->is_array()) return Fail(error, "the inputs carry no steps");
  uint64_t total = 0;
  record.runs.reserve(steps->size());
  for (const auto& run : *steps) {
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_number_unsigned())
      return Fail(error, "a run of steps is not a pair of counts");
    const uint64_t count = run[0].get<uint64_t>();
    const uint64_t bits = run[1].get<uint64_t>();
    if (count == 0 || count > maxSteps) return Fail(error, "a run of steps is empty or too long");
    if (bits > StepInput::ALL) return Fail(error, "a step carries an input the mower does not have");
    total += count;
    if (total > maxSteps) return Fail(error, "the inputs are longer than any race");
    record.runs.push_back({static_cast<uint32_t>(count), StepInput{static_cast<uint8_t>(bits)}});
  }
  return record;
}

}  // namespace sim

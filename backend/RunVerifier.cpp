#include "backend/RunVerifier.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend/RequestError.h"
#include "sim/contract/ServerContract.h"
#include "sim/race/RunCheck.h"
#include "sim/race/SimVersion.h"
#include "sim/replay/ReplayJson.h"

namespace backend {

namespace {

namespace field = game::contract::field;
namespace limit = game::contract::limit;

RequestError Refused(const std::string& why) {
  return RequestError(ErrorCode::kRecordRejected, 422, "the record is not the run it came with: " + why);
}

std::string CanonicalTuning(const game::TuningLevels& levels) {
  nlohmann::ordered_json j;
  j["speed"] = levels.speed;
  j["steering"] = levels.steering;
  j["accel"] = levels.accel;
  return j.dump();
}

}  // namespace

std::shared_ptr<const RunVerifier> RunVerifier::FromAssets(const std::string& assetsDir) {
  if (assetsDir.empty() ||
      !std::filesystem::exists(std::filesystem::path(assetsDir) / "Data" / "CourseDataTable.json"))
    return nullptr;
  return std::make_shared<const RunVerifier>(sim::RaceBook::Load(assetsDir));
}

RunVerifier::Outcome RunVerifier::Check(const std::string& trackId, const std::string& canonicalTuning,
                                        std::string_view inputJson, int64_t claimedMs, bool keepPath) const {
  Outcome outcome;
  if (inputJson.empty()) return outcome;
  const std::string name(field::kInputData);
  if (inputJson.size() > limit::kMaxInputBytes) throw RequestError::BadField(name, "too long");
  std::string error;
  const auto inputs = sim::InputRecord::Read(inputJson, limit::kMaxInputSteps, &error);
  if (!inputs) throw RequestError::BadField(name, error);
  if (inputs->simVersion != sim::SIM_VERSION) return outcome;
  const sim::RaceSetup* race = book_.Find(inputs->course);
  if (inputs->course != "Track" + trackId) throw Refused("the inputs were driven on " + inputs->course);
  if (race == nullptr) return outcome;
  if (inputs->mowerId != book_.mowerId()) throw Refused("the inputs were driven with another mower");
  if (CanonicalTuning(inputs->tuning) != canonicalTuning)
    throw Refused("the inputs were driven with other tuning");

  const sim::RedriveResult run = sim::Redrive(*race, inputs->tuning, *inputs, keepPath);
  const sim::RunCheck check = sim::RunCheck::Judge(run, race->laps, claimedMs);
  if (!check.verified) throw Refused(check.reason);
  outcome.verified = true;
  if (keepPath) outcome.drivenReplay = game::ReplayJson::Write(run.path);
  return outcome;
}

}  // namespace backend

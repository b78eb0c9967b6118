// libFuzzer entry for the replay grammar the game and its server share: whatever the server accepts
// as an upload, the game's reader reads to the same samples, so no stored ghost is unreadable; and
// no text makes either side crash or overflow.
#include <cstdint>
#include <cstdlib>

#include "backend/ReplayJson.h"
#include "backend/RequestError.h"
#include "sim/replay/ReplayJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lenient = game::ReplayJson::Read(text);
  game::ReplayReadRules rules;
  rules.maxSamples = backend::ReplayJson::kMaxSamples;
  rules.completeSamples = true;
  const auto strict = game::ReplayJson::Read(text, nullptr, rules);
  // The upload rules only narrow what the grammar accepts.
  if (strict && (!lenient || !(*strict == *lenient))) std::abort();
  try {
    const backend::ReplaySummary summary = backend::ReplayJson::Check("replay_data", text);
    if (!lenient || lenient->size() != summary.sampleCount) std::abort();
    if (summary.sampleCount > 0 && (lenient->back().time != static_cast<float>(summary.lastTime)))
      std::abort();
    backend::ReplayJson::AgreesWithRecord(summary, game::contract::limit::kMaxRecordMs);
    backend::ReplayJson::AgreesWithRecord(summary, 1);
  } catch (const backend::RequestError&) {
  }
  return 0;
}

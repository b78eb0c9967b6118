#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sim/race/RaceBook.h"

namespace backend {

// Proves a record by driving its run again: the step inputs the game recorded go through the game's
// own motion model, field and lap rule (sim/) over the course the server holds, and the record stands
// only if that run finishes all its laps at the claimed time.
class RunVerifier {
 public:
  explicit RunVerifier(sim::RaceBook book) : book_(std::move(book)) {}
  // The courses under a game assets folder; nothing when the folder is empty or holds no race data
  // (then records are stored unverified, as from a game that sends no inputs).
  static std::shared_ptr<const RunVerifier> FromAssets(const std::string& assetsDir);

  struct Outcome {
    bool verified = false;
    // For a verified run asked with a path: the ghost as the server drove it, in the replay format.
    std::string drivenReplay;
  };

  // `inputJson` empty: an unverified record. Inputs of another simulation version, or of a course
  // this server does not hold, cannot be driven: unverified too. Otherwise throws RequestError: 400
  // for inputs that do not parse, 422 with the reason for a run that is not the record claimed (other
  // course, mower or tuning; not finished; finished at another time).
  Outcome Check(const std::string& trackId, const std::string& canonicalTuning, std::string_view inputJson,
                int64_t claimedMs, bool keepPath) const;

 private:
  sim::RaceBook book_;
};

}  // namespace backend

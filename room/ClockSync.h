#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace room {

// Estimates the server clock from round trips. A probe that came back quickly bounds the
// error tightly (the server's stamp lies somewhere inside the round trip), so of the recent
// samples the one with the shortest round trip wins; older samples age out so a route that
// got faster or a clock that drifted is followed.
class ClockSync {
 public:
  explicit ClockSync(std::size_t window = 16) : window_(window) {}

  // Times in seconds: local send and receive of the probe, and the server's stamp.
  void AddSample(double localSent, double serverTime, double localReceived);
  void Reset() { samples_.clear(); }

  std::size_t SampleCount() const { return samples_.size(); }
  bool HasEstimate() const { return !samples_.empty(); }
  // Server time at the given local time; without a sample the local time is returned.
  double ServerTime(double localNow) const;
  // Round trip of the sample in use, a bound on twice the estimate's error.
  std::optional<double> BestRoundTrip() const;

 private:
  struct Sample {
    double roundTrip;
    double offset;
  };
  const Sample* Best() const;

  std::size_t window_;
  std::deque<Sample> samples_;
};

}  // namespace room

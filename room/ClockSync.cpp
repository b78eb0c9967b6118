#include "room/ClockSync.h"

namespace room {

void ClockSync::AddSample(double localSent, double serverTime, double localReceived) {
  const double roundTrip = localReceived - localSent;
  // A reply that claims to arrive before its probe left is not ours to trust.
  if (roundTrip < 0) return;
  // The server stamped somewhere inside the round trip; the middle is the best guess.
  samples_.push_back({roundTrip, serverTime - (localSent + localReceived) / 2});
  while (samples_.size() > window_) samples_.pop_front();
}

const ClockSync::Sample* ClockSync::Best() const {
  const Sample* best = nullptr;
  for (const auto& s : samples_)
    if (best == nullptr || s.roundTrip < best->roundTrip) best = &s;
  return best;
}

double ClockSync::ServerTime(double localNow) const {
  const Sample* best = Best();
  return best ? localNow + best->offset : localNow;
}

std::optional<double> ClockSync::BestRoundTrip() const {
  const Sample* best = Best();
  if (!best) return std::nullopt;
  return best->roundTrip;
}

}  // namespace room

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace backend {

// What the server needs to know about an uploaded run: how many samples it has and how far its
// race clock got.
struct ReplaySummary {
  size_t sampleCount = 0;
  double lastTime = 0.0;  // seconds
};

class ReplayJson {
 public:
  // A five-minute run is about 1,650 samples; this leaves room for runs of well over an hour.
  static constexpr size_t kMaxSamples = 30000;
  // The game takes the run's text about one second after the goal, and samples every 11th frame, so
  // the last sample lands a little before to a little after "record + 1 s" depending on frame rate.
  static constexpr int64_t kMayEndBeforeRecordMs = 500;
  static constexpr int64_t kMayRunPastRecordMs = 2000;

  // Throws RequestError for text that is not a replay array of well-formed samples in time order.
  static ReplaySummary Check(std::string_view fieldName, std::string_view text);

  // A run that disagrees with its claimed time by more than the margins above is refused. An empty
  // run claims nothing (the game sends "[]" for races without a ghost), so any time goes with it.
  static bool AgreesWithRecord(const ReplaySummary& replay, int64_t recordMs);
};

}  // namespace backend

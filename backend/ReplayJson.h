#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace backend {

// What the server needs to know about an uploaded run: how many samples it has and how far its
// race clock got.
struct ReplaySummary {
  size_t sampleCount = 0;
  double lastTime = 0.0;  // seconds, within 0..kMaxRecordMs / 1000
};

// Uploaded runs are read with the game's own replay reader, so the server keeps exactly the runs the
// game can play back as ghosts; on top of the grammar it asks for complete samples in time order.
class ReplayJson {
 public:
  static constexpr size_t kMaxSamples = game::contract::limit::kMaxReplaySamples;
  // The game takes the run's text about one second after the goal, and samples every 11th frame, so
  // the last sample lands a little before to a little after "record + 1 s" depending on frame rate.
  static constexpr int64_t kMayEndBeforeRecordMs = 500;
  static constexpr int64_t kMayRunPastRecordMs = 2000;

  // Throws RequestError for text that is not a replay array of well-formed samples in time order,
  // or whose race clock runs outside 0 .. one day.
  static ReplaySummary Check(std::string_view fieldName, std::string_view text);

  // A run that disagrees with its claimed time by more than the margins above is refused. An empty
  // run claims nothing (the game sends "[]" for races without a ghost), so any time goes with it.
  static bool AgreesWithRecord(const ReplaySummary& replay, int64_t recordMs);

  // The last sample's time in whole milliseconds; in range because Check bounded it.
  static int64_t LastMs(const ReplaySummary& replay);
};

}  // namespace backend

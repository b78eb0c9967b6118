#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/replay/ReplayData.h"

namespace game {

// How much a read accepts beyond the grammar itself.
struct ReplayReadRules {
  // More samples than this is an error, found while reading, before any memory is spent on them.
  size_t maxSamples = std::numeric_limits<size_t>::max();
  // Every sample carries all five members (and "pos" its three axes), with "frame" and "status" as
  // integers, the way Write puts them. Without it a missing member reads as 0.
  bool completeSamples = false;
};

// The replay text the server stores and hands out as ghosts:
//   [{"time":0.180000007152557,"frame":11,"pos":{"x":1.5,"y":0.0,"z":-3.25},"angleY":90.0,"status":0},...]
// Members in that order, no white space, floats widened to double and printed with 15 significant
// digits ("." always, exponent form below 1E-04 and from 1E+15, ".0" added to whole numbers).
class ReplayJson {
 public:
  static std::string Write(const std::vector<ReplayData>& samples);
  // Appends the text of one float in the replay's number format.
  static void AppendFloat(std::string& out, float value);

  // Parses the same shape back, matching members by name and skipping members it does not know.
  // Malformed text gives nothing and a reason in `error` (with the byte offset), never a crash.
  static std::optional<std::vector<ReplayData>> Read(std::string_view text, std::string* error = nullptr);
  static std::optional<std::vector<ReplayData>> Read(std::string_view text, std::string* error,
                                                     const ReplayReadRules& rules);
};

}  // namespace game

#include "backend/RankBuckets.h"

namespace backend {

std::vector<RankBuckets::Range> RankBuckets::RangesBefore(int64_t timeMs) {
  std::vector<Range> ranges;
  ranges.reserve(kTopLevel + 1);
  for (int level = 0; level <= kTopLevel; ++level) {
    const int64_t bucket = BucketOf(timeMs, level);
    // Below the top, only the earlier siblings under the same parent; the parent's own earlier
    // siblings are counted one level up. The top level has no parent, so it counts from the start.
    const int64_t first = level == kTopLevel ? 0 : (bucket >> kBitsPerLevel) << kBitsPerLevel;
    ranges.push_back({level, first, bucket});
  }
  return ranges;
}

std::vector<RankBuckets::Node> RankBuckets::Ancestors(int64_t timeMs) {
  std::vector<Node> nodes;
  nodes.reserve(kTopLevel + 1);
  for (int level = 0; level <= kTopLevel; ++level) nodes.push_back({level, BucketOf(timeMs, level)});
  return nodes;
}

}  // namespace backend

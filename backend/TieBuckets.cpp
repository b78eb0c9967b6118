#include "backend/TieBuckets.h"

#include <algorithm>

namespace backend {

std::vector<TieBuckets::Node> TieBuckets::Ancestors(int64_t slot) {
  std::vector<Node> nodes;
  for (int level = 1; BucketOf(slot, level) >= 1; ++level) nodes.push_back({level, BucketOf(slot, level)});
  return nodes;
}

std::vector<TieBuckets::Range> TieBuckets::RangesFrom(int64_t slot, int64_t lastSlot) {
  std::vector<Range> ranges;
  if (slot > lastSlot) return ranges;
  // The slot itself and its later siblings, then at each level up the later siblings of the span
  // holding it, until the span holding the last slot is a sibling (or the span itself).
  ranges.push_back({0, slot, std::min(slot | (kFanOut - 1), lastSlot) + 1});
  for (int level = 1; BucketOf(lastSlot, level - 1) > (BucketOf(slot, level - 1) | (kFanOut - 1)); ++level) {
    const int64_t bucket = BucketOf(slot, level);
    ranges.push_back({level, bucket + 1, std::min(bucket | (kFanOut - 1), BucketOf(lastSlot, level)) + 1});
  }
  return ranges;
}

int TieBuckets::TopLevel(int64_t lastSlot) {
  int level = 1;
  while (BucketOf(lastSlot, level) > 0) ++level;
  return level;
}

}  // namespace backend

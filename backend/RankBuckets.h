#pragma once

#include <cstdint>
#include <vector>

namespace backend {

// Counting how many records sit before a time, or finding the k-th record, by walking an index is
// linear in the rank. Instead every course keeps a small tree of counts over the time axis: level L
// counts the records in each span of 64^L milliseconds, level 0 those of each single millisecond.
// A rank is then the sum of at most 63 sibling counts per level plus the records tied on the same
// millisecond, however many records the course has.
class RankBuckets {
 public:
  static constexpr int kTopLevel = 4;
  static constexpr int kBitsPerLevel = 6;
  static constexpr int64_t kFanOut = int64_t{1} << kBitsPerLevel;

  struct Range {
    int level;
    int64_t from;  // first bucket, inclusive
    int64_t to;    // last bucket, exclusive
  };

  struct Node {
    int level;
    int64_t bucket;
    bool operator<(const Node& other) const {
      return level != other.level ? level < other.level : bucket < other.bucket;
    }
  };

  static int64_t BucketOf(int64_t timeMs, int level) { return timeMs >> (kBitsPerLevel * level); }

  // The buckets counting exactly the records faster than `timeMs`, one range per level.
  static std::vector<Range> RangesBefore(int64_t timeMs);
  // The bucket of `timeMs` at every level, each of which counts one record set at that time.
  static std::vector<Node> Ancestors(int64_t timeMs);
  // The child buckets of `bucket` one level down.
  static Range Children(int level, int64_t bucket) {
    return {level - 1, bucket << kBitsPerLevel, (bucket + 1) << kBitsPerLevel};
  }
};

}  // namespace backend

#pragma once

#include <cstdint>
#include <vector>

namespace backend {

// Records tied on one millisecond of a course rank by who set the time first. Each record on a
// millisecond holds a slot, handed out in the order the records arrived there (0, 1, 2, …; a record that
// improves leaves its slot empty behind it). Counting the ties ahead of a record by walking the index is
// linear in the ties, so every millisecond also keeps a tree of counts over its slots: level L ≥ 1 counts
// the records in each span of 16^L slots. Only spans that do not start at slot 0 are kept (they are the
// only ones the counts below read), so a millisecond with fewer than 16 arrivals keeps no tree at all.
//
// The ties behind a slot (itself included) are then at most 15 index entries plus at most 15 counts per
// level, and the ties ahead are the millisecond's record count minus those.
class TieBuckets {
 public:
  static constexpr int kBitsPerLevel = 4;
  static constexpr int64_t kFanOut = int64_t{1} << kBitsPerLevel;

  struct Range {
    int level;     // 0: single slots, read from the records themselves
    int64_t from;  // first slot (level 0) or span, inclusive
    int64_t to;    // exclusive
  };

  struct Node {
    int level;
    int64_t bucket;
    bool operator<(const Node& other) const {
      return level != other.level ? level < other.level : bucket < other.bucket;
    }
  };

  static int64_t BucketOf(int64_t slot, int level) { return slot >> (kBitsPerLevel * level); }

  // The kept spans holding `slot`, each of which counts the record in it.
  static std::vector<Node> Ancestors(int64_t slot);
  // The slots and spans that together cover exactly the slots from `slot` to `lastSlot` (inclusive),
  // one range per level, lowest first.
  static std::vector<Range> RangesFrom(int64_t slot, int64_t lastSlot);
  // The level whose span 0 holds every slot up to `lastSlot`; at least 1.
  static int TopLevel(int64_t lastSlot);
  // The spans (or, one level above the slots, the slots) one level down from span `bucket` of `level`.
  static Range Children(int level, int64_t bucket) {
    return {level - 1, bucket << kBitsPerLevel, (bucket + 1) << kBitsPerLevel};
  }
};

}  // namespace backend

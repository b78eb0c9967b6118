#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "backend/TieBuckets.h"

namespace backend {
namespace {

// The tie tree against a plain count, for arrivals and departures on one millisecond running past
// several levels (16, 256 and 4096 slots): the ranges from any slot must count exactly the records
// from that slot on, and the kept spans must never include one that starts at slot 0.
class TieModel {
 public:
  int64_t Arrive() {
    const int64_t slot = slots_++;
    present_.insert(slot);
    for (const auto& node : TieBuckets::Ancestors(slot)) ++counts_[node];
    return slot;
  }
  void Leave(int64_t slot) {
    present_.erase(slot);
    for (const auto& node : TieBuckets::Ancestors(slot)) --counts_[node];
  }

  int64_t CountFrom(int64_t slot) const {
    int64_t count = 0;
    for (const auto& range : TieBuckets::RangesFrom(slot, slots_ - 1)) {
      if (range.level == 0) {
        for (auto it = present_.lower_bound(range.from); it != present_.end() && *it < range.to; ++it)
          ++count;
        continue;
      }
      EXPECT_GE(range.from, 1) << "a span starting at slot 0 is never kept";
      for (auto it = counts_.lower_bound({range.level, range.from});
           it != counts_.end() && it->first.level == range.level && it->first.bucket < range.to; ++it)
        count += it->second;
    }
    return count;
  }

  const std::set<int64_t>& Present() const { return present_; }
  int64_t Slots() const { return slots_; }

 private:
  int64_t slots_ = 0;
  std::set<int64_t> present_;
  std::map<TieBuckets::Node, int64_t> counts_;
};

TEST(BackendTieBucketsTest, CountsFromAnySlotAgreeWithAPlainCount) {
  std::mt19937_64 random(5);
  TieModel model;
  for (int i = 0; i < 5000; ++i) {
    model.Arrive();
    // Every so often a record improves away from the millisecond, leaving its slot empty.
    if (i % 3 == 0 && !model.Present().empty()) {
      auto it = model.Present().begin();
      std::advance(it, std::uniform_int_distribution<size_t>(0, model.Present().size() - 1)(random));
      model.Leave(*it);
    }
  }
  ASSERT_GT(model.Slots(), 4096);
  std::vector<int64_t> present(model.Present().begin(), model.Present().end());
  for (size_t i = 0; i < present.size(); i += 7) {
    EXPECT_EQ(model.CountFrom(present[i]), static_cast<int64_t>(present.size() - i)) << "slot " << present[i];
  }
  EXPECT_EQ(model.CountFrom(present.back()), 1);
  EXPECT_EQ(model.CountFrom(0), static_cast<int64_t>(present.size()));
  EXPECT_EQ(TieBuckets::TopLevel(15), 1);
  EXPECT_EQ(TieBuckets::TopLevel(16), 2);
  EXPECT_EQ(TieBuckets::TopLevel(model.Slots() - 1), 4);
}

}  // namespace
}  // namespace backend

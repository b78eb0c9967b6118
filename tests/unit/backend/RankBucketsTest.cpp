#include <gtest/gtest.h>

#include <map>
#include <random>

#include "backend/RankBuckets.h"

namespace backend {
namespace {

// The counting scheme against a plain count: for any set of times, the buckets named by
// RangesBefore must count exactly the times below t, and walking down the children from the top
// must land on the k-th time.
class BucketModel {
 public:
  void Add(int64_t time) {
    times_.insert(time);
    for (const auto& node : RankBuckets::Ancestors(time)) ++counts_[node];
  }

  int64_t CountBelow(int64_t time) const {
    int64_t count = 0;
    for (const auto& range : RankBuckets::RangesBefore(time)) {
      for (auto it = counts_.lower_bound({range.level, range.from});
           it != counts_.end() && it->first.level == range.level && it->first.bucket < range.to; ++it) {
        count += it->second;
      }
    }
    return count;
  }

  int64_t Nth(int64_t k) const {
    RankBuckets::Range range{RankBuckets::kTopLevel, 0, INT64_MAX};
    for (;;) {
      auto it = counts_.lower_bound({range.level, range.from});
      for (; it != counts_.end() && it->first.level == range.level && it->first.bucket < range.to; ++it) {
        if (k < it->second) break;
        k -= it->second;
      }
      if (range.level == 0) {
        auto time = times_.lower_bound(it->first.bucket);
        std::advance(time, k);
        return *time;
      }
      range = RankBuckets::Children(range.level, it->first.bucket);
    }
  }

 private:
  std::multiset<int64_t> times_;
  std::map<RankBuckets::Node, int64_t> counts_;
};

TEST(BackendRankBucketsTest, CountsAndWalksAgreeWithASortedList) {
  std::mt19937_64 random(3);
  BucketModel model;
  std::vector<int64_t> times;
  // Clustered times (one leaf span), exact ties, and the extremes of the allowed range.
  for (int64_t t : {int64_t{0}, int64_t{1}, int64_t{63}, int64_t{64}, int64_t{4095}, int64_t{4096},
                    int64_t{86400000}, int64_t{61000}, int64_t{61000}, int64_t{61001}}) {
    times.push_back(t);
  }
  for (int i = 0; i < 3000; ++i) {
    times.push_back(i % 3 == 0 ? std::uniform_int_distribution<int64_t>(60000, 60100)(random)
                               : std::uniform_int_distribution<int64_t>(0, 86400000)(random));
  }
  for (int64_t t : times) model.Add(t);
  std::sort(times.begin(), times.end());

  for (size_t i = 0; i < times.size(); i += 13) {
    const int64_t t = times[i];
    const auto below = std::lower_bound(times.begin(), times.end(), t) - times.begin();
    EXPECT_EQ(model.CountBelow(t), below) << "time " << t;
    EXPECT_EQ(model.Nth(static_cast<int64_t>(i)), t) << "index " << i;
  }
  EXPECT_EQ(model.CountBelow(86400001), static_cast<int64_t>(times.size()));
}

}  // namespace
}  // namespace backend

#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStats::Add(double now, int drawCalls) {
  if (previous_ >= 0.0) frames_.push_back({now, now - previous_, drawCalls});
  previous_ = now;
  while (!frames_.empty() && frames_.front().end < now - windowSeconds_) frames_.pop_front();
}

double FrameStats::averageSeconds() const {
  if (frames_.empty()) return 0.0;
  double sum = 0.0;
  for (const Frame& f : frames_) sum += f.seconds;
  return sum / static_cast<double>(frames_.size());
}

double FrameStats::worstSeconds() const {
  double worst = 0.0;
  for (const Frame& f : frames_) worst = std::max(worst, f.seconds);
  return worst;
}

std::string FrameStats::Summary() const {
  if (frames_.empty()) return {};
  char text[128];
  std::snprintf(text, sizeof text, "frame %.1f ms (avg %.1f, worst %.1f in %.0f s), %d draw calls",
                last().seconds * 1000.0, averageSeconds() * 1000.0, worstSeconds() * 1000.0, windowSeconds_,
                last().drawCalls);
  return text;
}

}  // namespace engine

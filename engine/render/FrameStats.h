#pragma once

#include <deque>
#include <string>

namespace engine {

// Frame times and draw calls of the last few seconds: what the stats overlay (F3) shows and the
// --stats log prints, so anyone can see where a screen is slow.
class FrameStats {
 public:
  struct Frame {
    double end = 0.0;      // seconds on a steady clock when the frame was shown
    double seconds = 0.0;  // since the frame before
    int drawCalls = 0;
  };

  explicit FrameStats(double windowSeconds = 5.0) : windowSeconds_(windowSeconds) {}

  // A frame shown at `now` (seconds, monotonic) after `drawCalls` draws. The first frame only starts
  // the clock.
  void Add(double now, int drawCalls);

  // Frames shown within the window before the last one, oldest first.
  const std::deque<Frame>& frames() const { return frames_; }
  bool empty() const { return frames_.empty(); }
  const Frame& last() const { return frames_.back(); }
  double averageSeconds() const;
  double worstSeconds() const;
  double windowSeconds() const { return windowSeconds_; }

  // "frame 16.7 ms (avg 16.9, worst 33.4 in 5 s), 37 draw calls"; empty before the second frame.
  std::string Summary() const;

 private:
  double windowSeconds_;
  double previous_ = -1.0;
  std::deque<Frame> frames_;
};

}  // namespace engine

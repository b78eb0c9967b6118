#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/SampleBuffer.h"

namespace game {

// The new-best jingle, synthesised like the game's other effects: a quick bell arpeggio up a major
// chord to the octave (G5 C6 E6 G6 C7), the top note held with a shimmer of high sparkle over it.
class NewBestFanfare {
 public:
  static constexpr float SECONDS = 1.2f;
  // Seconds from the start at which each of the five notes strikes.
  static constexpr float NOTE_GAP = 0.07f;

  static engine::synth::SampleBuffer Render();
  // Rendered once and kept.
  static const engine::AudioClipPtr& Clip();
};

}  // namespace game

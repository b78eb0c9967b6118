#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/SampleBuffer.h"
#include "game/core/sound/SE.h"

namespace game {

// The game's effects, synthesised at start-up (a few milliseconds for all of them).
class GameSoundEffects {
 public:
  static constexpr int kSampleRate = 44100;
  // The engine loop is this many firing strokes long at pitch 1, so it repeats without a seam.
  static constexpr int kEngineFiringsPerLoop = 30;
  static constexpr float kEngineFiringRate = 30.0f;  // strokes per second at idle

  static engine::synth::SampleBuffer Render(SE sound);
  // Clips in SE order, named "Ok", "Cancel", "Engine", "Slide", "Inactive".
  static std::vector<engine::AudioClipPtr> Clips();
};

}  // namespace game

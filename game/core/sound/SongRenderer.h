#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/synth/SampleBuffer.h"
#include "game/core/sound/Song.h"

namespace game {

// Plays a Song into a seamless stereo loop.
class SongRenderer {
 public:
  static constexpr int kSampleRate = 44100;

  static engine::synth::SampleBuffer Render(const Song& song);
  static std::vector<std::int16_t> RenderPcm(const Song& song) { return Render(song).ToPcm16(); }
  // Frames in one loop of the song.
  static long LoopFrames(const Song& song);
};

// MIDI note number of a name like "C5", "F#4", "Bb3" (C4 = 60); −1 when it is not a note.
int NoteNumber(std::string_view name);
float NoteFrequency(int midi);

}  // namespace game

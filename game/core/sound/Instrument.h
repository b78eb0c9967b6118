#pragma once

#include <cstdint>
#include <vector>

namespace game {

// The band that plays the game's music. Each voice is a small synthesis recipe tuned by ear: a square
// lead with a little vibrato, a brighter saw lead, a glockenspiel-like bell, a plucked string for chord
// stabs, a soft pad, a round bass, and a drum kit.
enum class Instrument { Lead, SawLead, Bell, Pluck, Pad, Bass, Kick, Snare, ClosedHat, OpenHat, Crash };

// One note of `instrument` as a mono signal at `sampleRate`, at the instrument's own level: held for
// `gate` seconds (drums ignore it) at `frequency` Hz (drums ignore it). `seed` feeds anything noisy, so
// hits can differ while every run stays the same.
std::vector<float> RenderInstrument(Instrument instrument, float gate, float frequency, std::uint32_t seed,
                                    float sampleRate);

}  // namespace game

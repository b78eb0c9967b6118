#pragma once

namespace engine::synth {

// Attack–decay–sustain–release as a function of time, for notes rendered offline: the level `t`
// seconds after the note began when the key was held for `gate` seconds. The release falls to exactly
// zero, so a note never ends on a click.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;

  float At(float t, float gate) const;
  // How long the note sounds in total.
  float Length(float gate) const { return gate + release; }
};

}  // namespace engine::synth

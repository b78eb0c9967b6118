#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// The ears of the scene, normally on the main camera. Sounds play (and keep time) without one, but are
// only heard while at least one listener is enabled — the scene manager enables the main camera's once
// the base scene is up, so nothing blares out half-built.
class AudioListener : public Component {
 public:
  // The overall volume of everything heard, 0 to 1.
  static float volume();
  static void setVolume(float volume);

  // Counts this listener in `system` (an audio system made after the listener was enabled).
  void RegisterWith(AudioSystem& system);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t registeredWith_ = 0;  // the audio system this listener counted itself in
};

}  // namespace engine

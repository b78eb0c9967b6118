#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound service the audio components play through. The program makes one for its run (a window
// gets the device, --headless and tests the silent backend); like the engine, the newest one alive is
// current. Sources started under one system are silent and idle under any other.
class AudioSystem {
 public:
  // The sound card. Without one (no driver, no card, a CI runner) this falls back to the silent backend
  // and says so in one line on stderr; the game runs the same either way.
  static std::unique_ptr<AudioSystem> OpenDevice();
  // No device at all; play heads follow the engine's clock.
  static std::unique_ptr<AudioSystem> OpenSilent();

  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Null when no system is alive.
  static AudioSystem* Current();

  AudioBackend& backend() { return *backend_; }
  std::uint64_t serial() const { return serial_; }

  // What the listener hears: its volume, and nothing at all while no listener is enabled.
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);
  int enabledListeners() const { return enabledListeners_; }
  void ListenerEnabled(bool enabled);

 private:
  void ApplyMasterGain();

  std::unique_ptr<AudioBackend> backend_;
  std::uint64_t serial_;
  float listenerVolume_ = 1.0f;
  int enabledListeners_ = 0;
};

}  // namespace engine

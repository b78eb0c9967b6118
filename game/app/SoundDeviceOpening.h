#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"

namespace game {

// Opens the sound card on a worker thread, so the first frame does not wait for it: a device can be
// slow to answer, and with no card at all SDL waits out its hot-plug poll (about 0.1 s) before it gives
// up. Until the device is open there is no AudioSystem; sources keep their settings and the music waits
// for it (BgmPlayer).
//
// Start it once the main thread's own SDL start-up (video, game controllers) is done: SDL keeps its
// subsystems' bookkeeping unlocked, so the worker's audio start-up must not meet another one.
class SoundDeviceOpening {
 public:
  SoundDeviceOpening() = default;
  // Waits for the worker, which must finish before SDL is shut down.
  ~SoundDeviceOpening();
  SoundDeviceOpening(const SoundDeviceOpening&) = delete;
  SoundDeviceOpening& operator=(const SoundDeviceOpening&) = delete;

  void Start();
  bool started() const { return opening_.valid(); }
  // Main thread. Once the worker is done: the device's AudioSystem, or the silent one (said in one
  // line on stderr) when there is no device. Null while the device is still opening, and after the
  // system has been handed over.
  std::unique_ptr<engine::AudioSystem> TakeIfOpen();

 private:
  struct Opened {
    std::unique_ptr<engine::MixerAudioBackend> device;
    std::string error;
  };
  std::future<Opened> opening_;
};

}  // namespace game

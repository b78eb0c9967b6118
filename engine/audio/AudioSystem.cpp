/*
 * Owns one backend and decides the gain it runs at, while a process-wide list of living systems
 * determines which is current. When the newest is destroyed, the one made before it becomes
 * current again. Listener count and listener volume meet in ApplyMasterGain, which has to run
 * after either changes.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Alive systems, newest last; any of them may be destroyed first.
std::vector<AudioSystem*>& Alive() {
  static std::vector<AudioSystem*> alive;
  return alive;
}
// Counts up and is not reused, so a component can tell a new system from a dead one even at the
// same address.
std::uint64_t nextSerial = 1;

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::OpenDevice() {
  std::string error;
  if (auto mixer = MixerAudioBackend::Open({}, &error))
    return std::make_unique<AudioSystem>(std::move(mixer));
  std::fprintf(stderr, "audio: no sound device (%s); running silent\n", error.c_str());
  return OpenSilent();
}

std::unique_ptr<AudioSystem> AudioSystem::OpenSilent() {
  return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), serial_(nextSerial++) {
  Alive().push_back(this);
  // Listeners already enabled (the system was made after the scene) count from now on.
  if (Engine::HasCurrent())
    for (AudioListener* listener : FindObjectsOfType<AudioListener>())
      if (listener->isActiveAndEnabled()) listener->RegisterWith(*this);
  // Needed even when no listener registered: the mixer and null backends start at gain 1, and this
  // brings them to 0.
  ApplyMasterGain();
}

AudioSystem::~AudioSystem() {
  std::erase(Alive(), this);
}

AudioSystem* AudioSystem::Current() {
  return Alive().empty() ? nullptr : Alive().back();
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterGain();
}

void AudioSystem::ListenerEnabled(bool enabled) {
  enabledListeners_ = std::max(0, enabledListeners_ + (enabled ? 1 : -1));
  ApplyMasterGain();
}

void AudioSystem::ApplyMasterGain() {
  backend_->SetMasterGain(enabledListeners_ > 0 ? listenerVolume_ : 0.0f);
}

}  // namespace engine

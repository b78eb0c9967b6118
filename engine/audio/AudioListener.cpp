/*
 * Forwards the static volume calls to the current audio system and keeps that system's count of
 * enabled listeners. The stored serial makes repeated registration with one system count once, and
 * limits the decrement on disable to the system counted in.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
  AudioSystem* system = AudioSystem::Current();
  return system ? system->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
  if (AudioSystem* system = AudioSystem::Current()) system->setListenerVolume(volume);
}

void AudioListener::RegisterWith(AudioSystem& system) {
  if (registeredWith_ == system.serial()) return;
  system.ListenerEnabled(true);
  registeredWith_ = system.serial();
}

void AudioListener::OnEnable() {
  if (AudioSystem* system = AudioSystem::Current()) RegisterWith(*system);
}

void AudioListener::OnDisable() {
  AudioSystem* system = AudioSystem::Current();
  if (system != nullptr && system->serial() == registeredWith_) system->ListenerEnabled(false);
  // Serials start at 1, so 0 matches no system.
  registeredWith_ = 0;
}

}  // namespace engine

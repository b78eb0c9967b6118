/*
 * Turns play, pause and parameter calls into voices on the current system's backend. Voice ids
 * mean something only inside the system that issued them, so the backend is reached through
 * Backend(), which forgets ids from another system before returning. Settings live in the
 * component and are pushed to the voices on each change, so they also hold while no system exists.
 * Finished one-shots stay listed until isPlaying prunes them or everything is stopped.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioBackend* AudioSource::Backend() {
  AudioSystem* system = AudioSystem::Current();
  if (system == nullptr) return nullptr;
  if (system->serial() != systemSerial_) {
    // Whatever we had belongs to a system that is gone (or not current any more).
    voice_ = 0;
    oneShots_.clear();
    systemSerial_ = system->serial();
  }
  return &system->backend();
}

VoiceParams AudioSource::Params(float volumeScale) const {
  VoiceParams params;
  // The clamp covers the source volume alone and the scale is applied afterwards: volume 0.5 with
  // scale 1.5 gives 0.75, volume 1 with scale 1.5 gives 1.5.
  params.volume = mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f) * volumeScale;
  params.pitch = pitch_;
  params.loop = loop_;
  params.paused = paused_;
  return params;
}

void AudioSource::PushParams() {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  if (voice_ != 0) backend->Update(voice_, Params());
  for (const OneShot& shot : oneShots_) {
    VoiceParams params = Params(shot.volumeScale);
    // Loop and pause belong to the main sound; a one-shot that took them over would repeat or hang
    // instead of playing out.
    params.loop = false;
    params.paused = false;
    backend->Update(shot.voice, params);
  }
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  PushParams();
}

void AudioSource::setPitch(float pitch) {
  pitch_ = pitch;
  PushParams();
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  PushParams();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  PushParams();
}

bool AudioSource::isPlaying() {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return false;
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend->IsActive(shot.voice); });
  if (voice_ != 0 && !backend->IsActive(voice_)) voice_ = 0;
  return (voice_ != 0 && !paused_) || !oneShots_.empty();
}

float AudioSource::time() {
  AudioBackend* backend = Backend();
  if (backend != nullptr && voice_ != 0 && backend->IsActive(voice_))
    return static_cast<float>(backend->Position(voice_));
  // Play resets the offset, so a sound that has run out reads 0, not its length, unless setTime
  // has chosen a new start.
  return static_cast<float>(startOffset_);
}

void AudioSource::setTime(float seconds) {
  AudioBackend* backend = Backend();
  if (backend != nullptr && voice_ != 0 && backend->IsActive(voice_)) {
    backend->Seek(voice_, seconds);
  } else {
    startOffset_ = std::max(0.0f, seconds);
  }
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  // A paused sound is dropped and restarted here, not resumed; resuming is left to UnPause.
  if (voice_ != 0) backend->Stop(voice_);
  voice_ = 0;
  paused_ = false;
  if (!clip_) return;
  // A deferred clip has to be filled in first: with no samples yet it has 0 frames, and the mixer
  // backend refuses such a clip.
  clip_->Load();
  voice_ = backend->Start(clip_, Params(), startOffset_);
  startOffset_ = 0.0;
}

void AudioSource::Stop() {
  StopAllVoices();
  paused_ = false;
  startOffset_ = 0.0;
}

void AudioSource::Pause() {
  paused_ = true;
  PushParams();
}

void AudioSource::UnPause() {
  paused_ = false;
  PushParams();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  AudioBackend* backend = Backend();
  if (backend == nullptr || !clip) return;
  clip->Load();
  VoiceParams params = Params(volumeScale);
  params.loop = false;
  params.paused = false;
  // Id 0 means nothing was started, for instance because no channel was free, and is not recorded.
  if (VoiceId voice = backend->Start(clip, params, 0.0)) oneShots_.push_back({voice, volumeScale});
}

int AudioSource::channel() {
  AudioBackend* backend = Backend();
  return backend == nullptr || voice_ == 0 ? -1 : backend->ChannelOf(voice_);
}

void AudioSource::StopAllVoices() {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  if (voice_ != 0) backend->Stop(voice_);
  for (const OneShot& shot : oneShots_) backend->Stop(shot.voice);
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::OnDisable() {
  StopAllVoices();
}

void AudioSource::OnDestroy() {
  StopAllVoices();
}

}  // namespace engine

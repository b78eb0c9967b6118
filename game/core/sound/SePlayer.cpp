#include "game/core/sound/SePlayer.h"

#include <string>

namespace game {

void SePlayer::Init(engine::GameObject* parent) {
  refParent = parent;
  for (int i = 0; i < SE_MAX; ++i) {
    auto* source = parent->AddComponent<engine::AudioSource>();
    source->setName("SESlot" + std::to_string(i));
    source->setMute(isMute);
    audioSources[static_cast<std::size_t>(i)] = source;
  }
}

const engine::AudioClipPtr* SePlayer::ClipOf(SE index) const {
  const int i = static_cast<int>(index);
  if (i < 0 || i >= static_cast<int>(SE::MAX) || i >= static_cast<int>(audioClips.size())) return nullptr;
  return &audioClips[static_cast<std::size_t>(i)];
}

engine::AudioSource* SePlayer::Source(int channel) const {
  if (channel < 0 || channel >= SE_MAX) return nullptr;
  return audioSources[static_cast<std::size_t>(channel)].get();
}

int SePlayer::Play(SE index, float volume, bool isLoop) {
  const engine::AudioClipPtr* clip = ClipOf(index);
  if (clip == nullptr) return -1;
  // A loop already running anywhere is the answer, even when an earlier channel has gone idle since it
  // started: taking that idle channel would sound the loop twice.
  for (int i = 0; i < SE_MAX; ++i) {
    engine::AudioSource* source = Source(i);
    if (source != nullptr && source->isPlaying() && source->loop() && source->clip() == *clip) return i;
  }
  for (int i = 0; i < SE_MAX; ++i) {
    engine::AudioSource* source = Source(i);
    if (source == nullptr || source->isPlaying()) continue;
    source->setClip(*clip);
    // A channel last used by the engine loop may still carry its speed-bent pitch.
    source->setPitch(1.0f);
    source->setVolume(volumeScale * volume);
    source->setLoop(isLoop);
    source->Play();
    return i;
  }
  return -1;
}

void SePlayer::Stop(int index) {
  engine::AudioSource* source = Source(index);
  if (source == nullptr) return;
  source->Stop();
  source->setClip(nullptr);
}

void SePlayer::StopBySEIndex(SE index) {
  const engine::AudioClipPtr* clip = ClipOf(index);
  if (clip == nullptr || *clip == nullptr) return;
  for (int i = 0; i < SE_MAX; ++i) {
    engine::AudioSource* source = Source(i);
    // Only a channel that is sounding counts: an idle one that last played this clip would otherwise
    // swallow the stop and leave a later copy (a loop) running.
    if (source == nullptr || !source->isPlaying() || source->clip() == nullptr) continue;
    if (source->clip()->name() == (*clip)->name()) {
      source->Stop();
      return;
    }
  }
}

void SePlayer::StopAll() {
  for (int i = 0; i < SE_MAX; ++i) Stop(i);
}

void SePlayer::SetValume(float v) {
  volumeScale = v;
}

void SePlayer::SetMute(bool flag) {
  isMute = flag;
  for (int i = 0; i < SE_MAX; ++i)
    if (engine::AudioSource* source = Source(i)) source->setMute(flag);
}

}  // namespace game

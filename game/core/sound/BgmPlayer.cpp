#include "game/core/sound/BgmPlayer.h"

#include "engine/audio/AudioSystem.h"

namespace game {

void BgmPlayer::Init(engine::GameObject* parent) {
  refParent = parent;
  auto* source = parent->AddComponent<engine::AudioSource>();
  source->setName("BGMSlot0");
  source->setMute(isMute);
  source->setLoop(isLoop);
  audioSource = source;
}

void BgmPlayer::Play(BGM index, float volume, bool isLoop) {
  const int i = static_cast<int>(index);
  if (i < 0 || i >= static_cast<int>(BGM::MAX) || i >= static_cast<int>(audioClips.size())) return;
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  const engine::AudioClipPtr& clip = audioClips[static_cast<std::size_t>(i)];
  if (source->clip() == clip) return;
  source->Stop();
  Release(source->clip());
  source->setClip(clip);
  if (background && !clip->ready()) clip->LoadInBackground();
  if (!CanStart(*clip)) {
    waiting_ = true;
    waitingVolume_ = volume;
    waitingLoop_ = isLoop;
    return;
  }
  Start(volume, isLoop);
}

void BgmPlayer::Update() {
  engine::AudioSource* source = audioSource.get();
  if (!waiting_ || source == nullptr || source->clip() == nullptr || !CanStart(*source->clip())) return;
  Start(waitingVolume_, waitingLoop_);
}

bool BgmPlayer::CanStart(const engine::AudioClip& clip) const {
  // The sound device opens on a worker at start; until it has, there is nothing to play through.
  if (engine::AudioSystem::Current() == nullptr) return false;
  return !background || clip.ready();
}

void BgmPlayer::Start(float volume, bool loop) {
  waiting_ = false;
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  source->Play();
  source->setVolume(volumeScale * volume * duck);
  source->setLoop(loop);
}

void BgmPlayer::Release(const engine::AudioClipPtr& clip) {
  // Cancels a pending start, so Update cannot start a track that was stopped or replaced.
  waiting_ = false;
  // Music clips play on this channel only, which has just been stopped.
  if (clip != nullptr) clip->Unload();
}

void BgmPlayer::Stop() {
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  source->Stop();
  Release(source->clip());
  // Without this, asking for the same track again would match the old clip and return early from
  // Play.
  source->setClip(nullptr);
}

void BgmPlayer::SetValume(float v) {
  volumeScale = v;
  if (engine::AudioSource* source = audioSource.get()) source->setVolume(v * duck);
}

void BgmPlayer::SetDuck(float gain) {
  duck = gain;
  if (engine::AudioSource* source = audioSource.get()) source->setVolume(volumeScale * duck);
}

void BgmPlayer::SetMute(bool flag) {
  isMute = flag;
  if (engine::AudioSource* source = audioSource.get()) source->setMute(flag);
}

void BgmPlayer::SetLoop(bool flag) {
  isLoop = flag;
  if (engine::AudioSource* source = audioSource.get()) source->setLoop(flag);
}

}  // namespace game

/*
 * Runs voices through SDL_mixer on two threads. The main thread fills, updates and clears slots in
 * the voice table, while SDL_mixer's thread calls RenderChannel for a playing channel and gets the
 * voice at the same index. Slot and channel are paired: Start fills the slot and then plays the
 * carrier, Stop and Reap clear the slot and then halt the channel. mutex_ guards the table and is
 * released before a channel is played or halted.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// SDL_mixer has one device per process; a second backend would share its channels with the first.
bool deviceOpen = false;

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const Settings& settings, std::string* error) {
  auto fail = [&](std::string reason) -> std::unique_ptr<MixerAudioBackend> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (deviceOpen) return fail("the sound device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  // No format changes allowed: SDL converts for us, so the effect always sees 16-bit stereo.
  if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(reason);
  }
  int rate = 0;
  Uint16 format = 0;
  int outChannels = 0;
  Mix_QuerySpec(&rate, &format, &outChannels);
  // Render can write just these two layouts: stereo in 16-bit or in float.
  if (outChannels != 2 || (format != AUDIO_S16SYS && format != AUDIO_F32SYS)) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("the sound device opened in an unexpected format");
  }
  deviceOpen = true;
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(settings, rate, format));
}

MixerAudioBackend::MixerAudioBackend(const Settings& settings, int outputRate, unsigned short format)
    : voices_(settings.channels), channels_(settings.channels), outputRate_(outputRate), format_(format) {
  Mix_AllocateChannels(channels_);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  // Sized for float stereo: 1024 frames take 1024 × 2 × 4 = 8192 bytes. The chunk made from it
  // points at this memory without copying, so the vector must keep its storage while the carrier
  // exists.
  silence_.assign(static_cast<std::size_t>(settings.bufferFrames) * 2 * sizeof(float), 0);
  carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  scratch_.resize(static_cast<std::size_t>(settings.bufferFrames) * 2);
}

MixerAudioBackend::~MixerAudioBackend() {
  // Halting and closing come first because they end the callbacks, which use voices_ and scratch_
  // through a raw pointer to this object.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  if (carrier_) Mix_FreeChunk(carrier_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void MixerAudioBackend::RenderChannel(int channel, void* stream, int length, void* self) {
  static_cast<MixerAudioBackend*>(self)->Render(channel, stream, length);
}

void MixerAudioBackend::Render(int channel, void* stream, int length) {
  // Two channels of 4 or 2 bytes each: 4096 bytes of 16-bit output are 1024 frames.
  const int bytesPerFrame = format_ == AUDIO_F32SYS ? 8 : 4;
  const int frames = length / bytesPerFrame;
  if (scratch_.size() < static_cast<std::size_t>(frames) * 2)
    scratch_.resize(static_cast<std::size_t>(frames) * 2);
  // The buffer is shared by the channels and still holds the last one rendered. A slot cleared
  // just before its channel halts must come out silent, not repeat that.
  std::fill(scratch_.begin(), scratch_.begin() + frames * 2, 0.0f);
  {
    std::lock_guard lock(mutex_);
    if (channel >= 0 && channel < voices_.size())
      voices_.at(channel).MixInto(scratch_.data(), frames, outputRate_, masterGain_);
  }
  if (format_ == AUDIO_F32SYS) {
    std::memcpy(stream, scratch_.data(), static_cast<std::size_t>(frames) * 2 * sizeof(float));
    return;
  }
  auto* out = static_cast<Sint16*>(stream);
  // Clamped before scaling, as a sample above 1 would not fit 16 bits: 0.5 becomes 16384 and 1.2
  // becomes 32767.
  for (int i = 0; i < frames * 2; ++i)
    out[i] = static_cast<Sint16>(
        std::lround(std::clamp(scratch_[static_cast<std::size_t>(i)], -1.0f, 1.0f) * 32767.0f));
}

void MixerAudioBackend::Reap() {
  std::vector<int> done;
  {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < voices_.size(); ++i) {
      Voice& voice = voices_.at(i);
      if (voice.id() != 0 && voice.finished()) {
        voice.Clear();
        done.push_back(i);
      }
    }
  }
  for (int channel : done) Mix_HaltChannel(channel);
}

VoiceId MixerAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                                 double offset) {
  Reap();
  if (clip == nullptr || clip->frames() == 0) return 0;
  int channel = -1;
  VoiceId id = 0;
  {
    std::lock_guard lock(mutex_);
    channel = voices_.FindFree();
    if (channel < 0) return 0;
    id = voices_.NextId();
    voices_.at(channel).Start(id, std::move(clip), params, offset);
  }
  // The slot is already filled, so the first callback finds its voice. The carrier loops without
  // end (-1), and the effect is registered on every start because SDL_mixer drops a channel's
  // effects when it halts.
  if (Mix_PlayChannel(channel, carrier_, -1) < 0 ||
      Mix_RegisterEffect(channel, RenderChannel, nullptr, this) == 0) {
    Mix_HaltChannel(channel);
    std::lock_guard lock(mutex_);
    voices_.at(channel).Clear();
    return 0;
  }
  return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  Reap();
  int channel = -1;
  {
    std::lock_guard lock(mutex_);
    channel = voices_.ChannelOf(voice);
    if (channel < 0) return;
    voices_.at(channel).Clear();
  }
  Mix_HaltChannel(channel);
}

void MixerAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voices_.Find(voice)) v->setParams(params);
}

void MixerAudioBackend::Seek(VoiceId voice, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voices_.Find(voice)) v->Seek(seconds);
}

bool MixerAudioBackend::IsActive(VoiceId voice) {
  // Reaping first clears a voice that has played out and frees its channel, so polling this also
  // recycles channels.
  Reap();
  std::lock_guard lock(mutex_);
  const Voice* v = voices_.Find(voice);
  return v != nullptr && v->active();
}

// Does not reap, so a voice that has played out can still be read until another call clears it; an
// unknown id reads 0.
double MixerAudioBackend::Position(VoiceId voice) {
  std::lock_guard lock(mutex_);
  const Voice* v = voices_.Find(voice);
  return v == nullptr ? 0.0 : v->positionSeconds();
}

int MixerAudioBackend::ChannelOf(VoiceId voice) {
  Reap();
  std::lock_guard lock(mutex_);
  return voices_.ChannelOf(voice);
}

int MixerAudioBackend::ActiveCount() {
  Reap();
  std::lock_guard lock(mutex_);
  int count = 0;
  for (int i = 0; i < voices_.size(); ++i) count += voices_.at(i).active() ? 1 : 0;
  return count;
}

void MixerAudioBackend::SetMasterGain(float gain) {
  std::lock_guard lock(mutex_);
  masterGain_ = gain;
}

}  // namespace engine

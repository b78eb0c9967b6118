#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int frequency, int channels,
                                               Generator generate) {
  auto clip = std::make_shared<AudioClip>(std::move(name), frequency, channels, std::vector<std::int16_t>{});
  clip->remake_ = generate;
  clip->generate_ = std::move(generate);
  return clip;
}

int AudioClip::samples() {
  Load();
  return frames();
}

float AudioClip::length() {
  Load();
  return static_cast<float>(frames()) / static_cast<float>(frequency_);
}

namespace {

// Background clips are made one at a time: a long generated clip works in large float buffers, and
// several at once would hold them all together at the peak.
std::mutex& BackgroundTurn() {
  static std::mutex turn;
  return turn;
}

// The buffers a generator freed sit in the worker's own malloc arena; hand them back to the system now
// instead of carrying them for the whole run.
void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

void AudioClip::LoadInBackground() {
  if (!generate_) return;
  try {
    pending_ = std::async(std::launch::async, [generate = generate_] {
      std::lock_guard turn(BackgroundTurn());
      std::vector<std::int16_t> samples = generate();
      ReturnFreedMemory();
      return samples;
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the first Play generates instead
  }
  generate_ = nullptr;
}

bool AudioClip::ready() const {
  if (pending_.valid()) return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return !generate_;
}

bool AudioClip::Unload() {
  if (!remake_ || pending_.valid()) return false;
  samples_ = {};
  generate_ = remake_;
  return true;
}

void AudioClip::Load() {
  if (pending_.valid()) {
    samples_ = pending_.get();
  } else if (generate_) {
    Generator generate = std::move(generate_);
    generate_ = nullptr;
    samples_ = generate();
  } else {
    return;
  }
  // A generator that hands back half a frame would make the mixer read past the end.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "audio: cannot open %s\n", file.string().c_str());
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadWav(bytes, file.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::span<const std::uint8_t> bytes, std::string name) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length) == nullptr) {
    std::fprintf(stderr, "audio: %s is not a readable WAV (%s)\n", name.c_str(), SDL_GetError());
    return nullptr;
  }
  const int channels = wav.channels > 2 ? 2 : wav.channels;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                        wav.freq) < 0) {
    std::fprintf(stderr, "audio: cannot convert %s (%s)\n", name.c_str(), SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    std::fprintf(stderr, "audio: cannot convert %s (%s)\n", name.c_str(), SDL_GetError());
    return nullptr;
  }
  const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return std::make_shared<AudioClip>(std::move(name), wav.freq, channels, std::move(samples));
}

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> AudioClip::EncodeWav() {
  Load();
  const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * sizeof(std::int16_t));
  const auto blockAlign = static_cast<std::uint16_t>(channels_ * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, static_cast<std::uint16_t>(channels_));
  PutU32(out, static_cast<std::uint32_t>(frequency_));
  PutU32(out, static_cast<std::uint32_t>(frequency_) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // WAV is little-endian whatever the machine is.
  for (std::int16_t s : samples_) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool AudioClip::SaveWav(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = EncodeWav();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void AudioClip::RegisterResourceLoader() {
  Resources::RegisterLoader<AudioClip>([](std::string_view path) -> std::shared_ptr<AudioClip> {
    auto file = Resources::Resolve(path, {".wav"});
    if (!file) return nullptr;
    return LoadWav(*file);
  });
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound: 16-bit PCM samples, interleaved when stereo, at its own sample rate. Clips come from WAV
// assets ("Sounds/…" through Resources) or straight from code; a clip made by code can defer its samples
// to the first time it is played, so long generated music costs nothing until somebody wants it.
class AudioClip {
 public:
  using Generator = std::function<std::vector<std::int16_t>()>;

  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
  // Samples are produced by `generate` on the first Load (or the first question that needs them).
  static std::shared_ptr<AudioClip> Deferred(std::string name, int frequency, int channels,
                                             Generator generate);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one value per channel each), as the engine's `samples` counts them.
  int samples();
  float length();

  // Produces deferred samples now (waiting for a background load if one is under way); a no-op for a
  // clip that already has them. Main thread only.
  void Load();
  // Starts producing deferred samples on a worker thread, so the first Play finds them ready.
  void LoadInBackground();
  bool loaded() const { return !generate_ && !pending_.valid(); }
  // Loaded, or made on a worker and ready to be picked up by Load without waiting.
  bool ready() const;
  // For a clip made by code: drops its samples, which are made again the next time they are needed, and
  // returns true. Nothing happens (false) for a clip read from a file or one being made right now. The
  // caller makes sure no voice is playing it.
  bool Unload();
  // The samples; only valid once loaded (the mixer thread reads this and never generates).
  std::span<const std::int16_t> pcm() const { return samples_; }
  int frames() const { return static_cast<int>(samples_.size()) / channels_; }

  // WAV decoding through SDL; any rate, 8/16/32-bit or float input becomes 16-bit with at most two
  // channels. Nothing (and a line on stderr) when the file is not a WAV SDL can read.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);
  static std::shared_ptr<AudioClip> LoadWav(std::span<const std::uint8_t> bytes, std::string name);
  // Writes the clip as a 16-bit PCM WAV file; false when the file cannot be written.
  bool SaveWav(const std::filesystem::path& file);
  std::vector<std::uint8_t> EncodeWav();

  // Lets Resources::Load<AudioClip>("Sounds/Ok") find WAV files under the asset root.
  static void RegisterResourceLoader();

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::vector<std::int16_t> samples_;
  Generator generate_;
  Generator remake_;  // a deferred clip's generator, kept so an unloaded clip can be made again
  std::future<std::vector<std::int16_t>> pending_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine

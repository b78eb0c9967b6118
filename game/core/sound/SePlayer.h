#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/sound/SE.h"

namespace game {

// The effects: eight channels, each one sound at a time. A new sound takes the first idle channel; when
// all eight are busy it is dropped rather than cutting another one off. A looping sound (the mower's
// engine) is never started twice: asking again hands back the channel it already plays on.
class SePlayer {
 public:
  static constexpr int SE_MAX = 8;

  // Adds the channels "SESlot0" … "SESlot7" as audio sources of `parent`.
  void Init(engine::GameObject* parent);
  // The channel the sound plays on, or −1 when it is unknown or every channel is busy.
  int Play(SE index, float volume, bool isLoop);
  // Stops and forgets what channel `index` plays; any other number is ignored.
  void Stop(int index);
  // Stops the first channel playing the clip of `index`.
  void StopBySEIndex(SE index);
  void StopAll();
  // Master effect volume; sounds already playing keep theirs.
  void SetValume(float v);
  void SetMute(bool flag);

  // The source behind a channel (nullptr outside 0…7), e.g. to bend the engine loop's pitch with speed.
  engine::AudioSource* Source(int channel) const;

  engine::Ref<engine::GameObject> refParent;
  std::array<engine::Ref<engine::AudioSource>, SE_MAX> audioSources;
  std::vector<engine::AudioClipPtr> audioClips;  // indexed by SE
  float volumeScale = 1.0f;
  bool isMute = false;

 private:
  const engine::AudioClipPtr* ClipOf(SE index) const;
};

}  // namespace game

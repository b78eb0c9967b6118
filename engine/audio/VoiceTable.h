#pragma once

#include <vector>

#include "engine/audio/Voice.h"

namespace engine {

// A backend's channels: channel i plays voices_[i]. Ids never repeat, so a source holding an old id
// cannot touch the sound that took its channel later.
class VoiceTable {
 public:
  explicit VoiceTable(int channels) : voices_(static_cast<std::size_t>(channels)) {}

  int size() const { return static_cast<int>(voices_.size()); }
  Voice& at(int channel) { return voices_[static_cast<std::size_t>(channel)]; }

  int FindFree() const {
    for (std::size_t i = 0; i < voices_.size(); ++i)
      if (voices_[i].id() == 0) return static_cast<int>(i);
    return -1;
  }
  int ChannelOf(VoiceId id) const {
    if (id == 0) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i)
      if (voices_[i].id() == id) return static_cast<int>(i);
    return -1;
  }
  Voice* Find(VoiceId id) {
    const int channel = ChannelOf(id);
    return channel < 0 ? nullptr : &at(channel);
  }
  VoiceId NextId() { return next_++; }

 private:
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace engine

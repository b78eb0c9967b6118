/*
 * Simulates playback without a thread: play heads move on only inside CatchUp. The voice calls
 * begin with it, so voices are advanced by the clock time since the previous call, and ended ones
 * cleared, before the call does its own work on the table.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

double EngineClock() {
  // Without an engine the clock stands still and sounds hold their position.
  return Engine::HasCurrent() ? Engine::Current().time().realtime : 0.0;
}

}  // namespace

NullAudioBackend::NullAudioBackend(int channels, std::function<double()> clock)
    : voices_(channels), clock_(clock ? std::move(clock) : EngineClock), lastTime_(clock_()) {}

void NullAudioBackend::CatchUp() {
  const double now = clock_();
  // A new engine starts its clock at zero again; time does not run backwards for the sounds.
  const double elapsed = now > lastTime_ ? now - lastTime_ : 0.0;
  lastTime_ = now;
  if (elapsed <= 0.0) return;
  for (int i = 0; i < voices_.size(); ++i) {
    Voice& voice = voices_.at(i);
    voice.Advance(elapsed);
    if (voice.id() != 0 && voice.finished()) voice.Clear();
  }
}

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                                double offset) {
  // Done before the new voice exists, or time from before its start would count as played: with
  // the last call at 2 s and this one at 5 s, it would later jump 3 s ahead.
  CatchUp();
  const int channel = voices_.FindFree();
  if (channel < 0 || clip == nullptr) return 0;
  const VoiceId id = voices_.NextId();
  voices_.at(channel).Start(id, std::move(clip), params, offset);
  // A voice that is over as soon as it starts gets no id, and its channel stays free.
  if (voices_.at(channel).finished()) {
    voices_.at(channel).Clear();
    return 0;
  }
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  CatchUp();
  if (Voice* v = voices_.Find(voice)) v->Clear();
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
  // Time up to now passes under the old parameters; a new pitch applies from here on.
  CatchUp();
  if (Voice* v = voices_.Find(voice)) v->setParams(params);
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
  CatchUp();
  if (Voice* v = voices_.Find(voice)) v->Seek(seconds);
}

bool NullAudioBackend::IsActive(VoiceId voice) {
  CatchUp();
  const Voice* v = voices_.Find(voice);
  return v != nullptr && v->active();
}

double NullAudioBackend::Position(VoiceId voice) {
  CatchUp();
  const Voice* v = voices_.Find(voice);
  return v == nullptr ? 0.0 : v->positionSeconds();
}

int NullAudioBackend::ChannelOf(VoiceId voice) {
  CatchUp();
  return voices_.ChannelOf(voice);
}

int NullAudioBackend::ActiveCount() {
  CatchUp();
  int count = 0;
  for (int i = 0; i < voices_.size(); ++i) count += voices_.at(i).active() ? 1 : 0;
  return count;
}

}  // namespace engine

#include "game/core/sound/SongRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

#include "engine/audio/synth/Noise.h"

namespace game {

int NoteNumber(std::string_view name) {
  static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int pitch = kPitchClass[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    pitch += name[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at >= name.size() || name[at] < '0' || name[at] > '9') return -1;
  return 12 * (name[at] - '0' + 1) + pitch;
}

float NoteFrequency(int midi) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

namespace {

using engine::synth::SampleBuffer;

struct Chord {
  int root = 0;  // pitch class
  std::vector<int> intervals;
};

Chord ParseChord(std::string_view symbol) {
  Chord chord;
  const bool accidental = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b');
  const std::string_view root = symbol.substr(0, accidental ? 2 : 1);
  const std::string_view quality = symbol.substr(root.size());
  chord.root = (NoteNumber(std::string(root) + "4") % 12 + 12) % 12;
  const bool minor = quality.find('m') != std::string_view::npos;
  chord.intervals = {0, minor ? 3 : 4, 7};
  if (symbol.find('7') != std::string_view::npos) chord.intervals.push_back(10);
  return chord;
}

// A bar's chords with the beat each starts on.
std::vector<std::pair<float, Chord>> BarChords(const std::string& text, float beatsPerBar) {
  std::vector<std::pair<float, Chord>> out;
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  for (std::size_t i = 0; i < parts.size(); ++i)
    out.push_back(
        {beatsPerBar * static_cast<float>(i) / static_cast<float>(parts.size()), ParseChord(parts[i])});
  return out;
}

const Chord& ChordAt(const std::vector<std::pair<float, Chord>>& bar, float beat) {
  const Chord* current = &bar.front().second;
  for (const auto& [start, chord] : bar)
    if (beat >= start) current = &chord;
  return *current;
}

bool IsNoisy(Instrument instrument) {
  switch (instrument) {
    case Instrument::Pluck:
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::ClosedHat:
    case Instrument::OpenHat:
    case Instrument::Crash:
      return true;
    default:
      return false;
  }
}

// tanh's shape without its cost (a Padé fit, exact enough below |x| = 3, where it meets ±1).
float SoftClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

class Renderer {
 public:
  explicit Renderer(const Song& song)
      : song_(song),
        out_(SongRenderer::kSampleRate, 2, SongRenderer::LoopFrames(song), true),
        leadBus_(SongRenderer::kSampleRate, 2, SongRenderer::LoopFrames(song), true) {}

  SampleBuffer Run() {
    Melody(song_.melody, song_.lead, leadBus_, -0.1f, 1.0f);
    if (!song_.counter.empty()) Melody(song_.counter, song_.counterInstrument, leadBus_, 0.35f, 0.8f);
    // The lead and its echoes go straight into the mix: echoing the bus in place would need a second
    // copy of the whole loop in floats.
    out_.Mix(leadBus_, 0);
    out_.MixEcho(leadBus_, song_.echoBeats * Beat(), song_.echoFeedback, song_.echoMix, 4);
    leadBus_ = SampleBuffer(SongRenderer::kSampleRate, 2, 0, true);  // done with it: give the memory back
    for (int bar = 0; bar < song_.bars; ++bar) {
      const auto chords = BarChords(song_.chords[static_cast<std::size_t>(bar) % song_.chords.size()], 4.0f);
      Bass(bar, chords);
      Stabs(bar, chords);
      Drums(bar);
    }
    Master();
    return std::move(out_);
  }

 private:
  float Beat() const { return 60.0f / song_.bpm; }
  long FrameAt(float beat) const { return std::lround(beat * Beat() * SongRenderer::kSampleRate); }
  // A little timing and loudness life, the same on every run.
  float Humanize(float amount) { return 1.0f + amount * noise_.Next(); }

  // Songs repeat themselves — the same drum hit, the same chord — so each distinct note is synthesised
  // once and mixed in as often as it is played, at its own loudness and place. Noisy sounds keep a few
  // variants so repeated hits are not identical copies.
  void Note(SampleBuffer& bus, Instrument instrument, float beat, float beats, int midi, float velocity,
            float pan) {
    const long gateMs = std::lround(beats * Beat() * 1000.0f);
    const auto variant = IsNoisy(instrument) ? static_cast<std::uint32_t>(variants_++ % kVariants) : 0u;
    const NoteKey key{instrument, midi, gateMs, variant};
    auto found = cache_.find(key);
    if (found == cache_.end()) {
      const std::uint32_t seed =
          0x9e3779b9u * (variant + 1) + static_cast<std::uint32_t>(midi * 131 + static_cast<int>(instrument));
      found = cache_
                  .emplace(key, RenderInstrument(instrument, static_cast<float>(gateMs) / 1000.0f,
                                                 NoteFrequency(midi), seed,
                                                 static_cast<float>(SongRenderer::kSampleRate)))
                  .first;
    }
    bus.MixMono(found->second, FrameAt(beat), velocity, pan);
  }

  void Melody(std::string text, Instrument instrument, SampleBuffer& bus, float pan, float velocity) {
    std::replace(text.begin(), text.end(), '|', ' ');
    std::stringstream in(text);
    float step = 0.0f;  // in eighths
    for (std::string token; in >> token;) {
      float length = 1.0f;
      if (const auto colon = token.find(':'); colon != std::string::npos) {
        length = std::stof(token.substr(colon + 1));
        token = token.substr(0, colon);
      }
      if (token != "r") {
        const int midi = NoteNumber(token);
        // Slightly detached notes sing more clearly than fully legato ones.
        if (midi >= 0)
          Note(bus, instrument, step / 2.0f, length / 2.0f * 0.9f, midi, velocity * Humanize(0.05f), pan);
      }
      step += length;
    }
  }

  void Bass(int bar, const std::vector<std::pair<float, Chord>>& chords) {
    for (std::size_t i = 0; i < song_.bass.size() && i < 8; ++i) {
      const char c = song_.bass[i];
      if (c == '.') continue;
      const float beat = static_cast<float>(bar) * 4.0f + static_cast<float>(i) * 0.5f;
      const Chord& chord = ChordAt(chords, static_cast<float>(i) * 0.5f);
      int midi = 36 + chord.root;  // C2 … B2
      if (c == 'F') midi += 7;
      if (c == 'O') midi += 12;
      // Held until the next note: count the rests that follow.
      float length = 0.5f;
      for (std::size_t j = i + 1; j < song_.bass.size() && j < 8 && song_.bass[j] == '.'; ++j) length += 0.5f;
      Note(out_, Instrument::Bass, beat, std::min(length, 1.0f) * 0.85f, midi, (i % 2 == 0 ? 1.0f : 0.85f),
           0.0f);
    }
  }

  void Stabs(int bar, const std::vector<std::pair<float, Chord>>& chords) {
    for (std::size_t i = 0; i < song_.stabs.size() && i < 8; ++i) {
      const char c = song_.stabs[i];
      if (c == '.') continue;
      const float beatInBar = static_cast<float>(i) * 0.5f;
      const Chord& chord = ChordAt(chords, beatInBar);
      // Close voicing around middle C so changes move by small steps.
      const int base = 55 + ((chord.root - 7 + 12) % 12);  // G3 … F#4
      float length = 0.22f;
      if (c == 'P') {
        length = 4.0f - beatInBar;
        for (const auto& [start, other] : chords)
          if (start > beatInBar) length = std::min(length, start - beatInBar);
      }
      float pan = -0.45f;
      for (int interval : chord.intervals) {
        Note(out_, song_.stabInstrument, static_cast<float>(bar) * 4.0f + beatInBar, length, base + interval,
             0.8f * Humanize(0.08f), pan);
        pan += 0.3f;
      }
    }
  }

  void Drums(int bar) {
    const bool fill = song_.fillEvery > 0 && (bar + 1) % song_.fillEvery == 0 && !song_.snareFill.empty();
    const std::string& snare = fill ? song_.snareFill : song_.snare;
    const float barBeat = static_cast<float>(bar) * 4.0f;
    auto hit = [&](Instrument instrument, int step, float velocity, float pan) {
      Note(out_, instrument, barBeat + static_cast<float>(step) * 0.25f, 0.1f, 60, velocity * Humanize(0.06f),
           pan);
    };
    for (int s = 0; s < 16; ++s) {
      if (s < static_cast<int>(song_.kick.size()) && song_.kick[static_cast<std::size_t>(s)] == 'x')
        hit(Instrument::Kick, s, 1.0f, 0.0f);
      if (s < static_cast<int>(snare.size()) && snare[static_cast<std::size_t>(s)] == 'x')
        hit(Instrument::Snare, s, fill && s > 8 ? 0.6f + 0.04f * static_cast<float>(s - 8) : 1.0f, 0.05f);
      if (s < static_cast<int>(song_.hat.size())) {
        const char h = song_.hat[static_cast<std::size_t>(s)];
        const float accent = s % 4 == 0 ? 1.0f : 0.7f;
        if (h == 'x') hit(Instrument::ClosedHat, s, accent, 0.3f);
        if (h == 'o') hit(Instrument::OpenHat, s, accent, 0.3f);
      }
    }
    if (std::find(song_.crashBars.begin(), song_.crashBars.end(), bar) != song_.crashBars.end())
      hit(Instrument::Crash, 0, 1.0f, -0.3f);
  }

  void Master() {
    out_.RemoveDc();
    out_.Normalize(1.0f);
    // A touch of soft saturation glues the band together and tames the drum peaks.
    const float drive = 1.6f;
    const float norm = 1.0f / SoftClip(drive);
    for (long i = 0; i < out_.frames(); ++i)
      for (int c = 0; c < 2; ++c) out_.at(i, c) = SoftClip(drive * out_.at(i, c)) * norm;
    out_.RemoveDc();
    // −8 dBFS: the music is one part of the mix, and a click or a fence hit must still fit on top of its
    // loudest beat at the settings' full volume without reaching full scale.
    out_.Normalize(0.4f);
  }

  static constexpr std::uint32_t kVariants = 3;
  using NoteKey = std::tuple<Instrument, int, long, std::uint32_t>;

  const Song& song_;
  std::map<NoteKey, std::vector<float>> cache_;
  std::uint32_t variants_ = 0;
  SampleBuffer out_;
  SampleBuffer leadBus_;
  engine::synth::Noise noise_{0x5eed1234u};
};

}  // namespace

long SongRenderer::LoopFrames(const Song& song) {
  return std::lround(static_cast<double>(song.bars) * 4.0 * 60.0 / song.bpm * kSampleRate);
}

SampleBuffer SongRenderer::Render(const Song& song) {
  return Renderer(song).Run();
}

}  // namespace game

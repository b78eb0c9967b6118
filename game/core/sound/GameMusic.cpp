/*
 * Holds the scores of three looping tracks as text and turns them into clips that can be rendered
 * later. Score runs the function that fills in a Song for the requested track; Clips calls Score
 * for each track and wraps the result in a deferred stereo clip whose callback passes that Song to
 * SongRenderer. Building the clips therefore costs little more than string copies, and the
 * synthesis waits until a callback runs. The tracks share no state, since every call builds a
 * fresh Song.
 */
#include "game/core/sound/GameMusic.h"

#include "game/core/sound/SongRenderer.h"

namespace game {

namespace {

// Sunny morning on the lawn: the title and home screens. Bouncy C major, square lead, off-beat plucks.
Song SunnyLawn() {
  Song s;
  s.name = "BGM_01";
  s.bpm = 124.0f;
  s.bars = 16;
  // One entry per bar, so the count has to match `bars`. The closing "C,G" ends on G, which pulls
  // back to the C of the first bar when the loop restarts.
  s.chords = {"C", "G", "Am", "F", "C", "G", "F,G", "C", "F", "G", "Em", "Am", "F", "G", "C", "C,G"};
  s.melody =
      "G4 C5 E5 G5:2 E5 C5 E5 | D5:2 B4 D5 G5:3 r | C5 E5 A5:2 G5 E5 C5 E5 | F5:2 E5 D5 C5:3 r | "
      "G4 C5 E5 G5:2 A5 G5 E5 | D5:2 G5 F5 E5 D5 B4 D5 | C5 F5 A5 F5 D5 G5 B5 G5 | C6:4 G5:2 r:2 | "
      "A5:2 G5 F5 A5:2 C6 A5 | G5:2 F5 E5 D5:3 r | E5 G5 B5:2 A5 G5 E5 G5 | A5:3 G5 E5:2 C5 D5 | "
      "F5 A5 C6:2 A5 F5 A5 C6 | B5:2 A5 G5 D6:3 r | E6:2 D6 C6 G5 E5 D5 E5 | C5:4 r:2 G4 B4";
  s.lead = Instrument::Lead;
  // Silent for seven bars, then answers in the second half of the eighth as the melody winds down.
  // Rests count towards the eight steps of a bar (r:4 E6 G6 C7:2 is 4+1+1+2); a bar that is short
  // or long would shift everything after it.
  s.counter =
      "r:8 | r:8 | r:8 | r:8 | r:8 | r:8 | r:8 | r:4 E6 G6 C7:2 | "
      "C6:4 A5:4 | B5:4 G5:4 | G5:4 E5:4 | E5:4 A5:4 | A5:4 C6:4 | D6:4 B5:4 | G5:4 E6:4 | E6:4 r:4";
  s.counterInstrument = Instrument::Bell;
  s.bass = "R.RO.FRO";
  s.stabs = ".x.x.x.x";
  s.stabInstrument = Instrument::Pluck;
  s.kick = "x.......x.x.....";
  s.snare = "....x.......x...";
  s.snareFill = "....x.......x.xx";
  s.fillEvery = 4;
  s.hat = "x.x.x.x.x.x.x.xo";
  s.crashBars = {0, 8};
  s.echoBeats = 0.75f;
  return s;
}

// Race day: driving G major at 150, saw lead, four-on-the-floor kick and sixteenth hats.
Song RaceDay() {
  Song s;
  s.name = "BGM_02";
  s.bpm = 150.0f;
  s.bars = 16;
  s.chords = {"G", "D", "Em", "C", "G", "D", "C", "D", "Em", "C", "G", "D", "C", "D", "G", "G,D"};
  s.melody =
      "D5 G5 B5 G5 D6:2 B5 G5 | A5:2 F#5 A5 D6:2 A5 F#5 | G5 B5 E6:2 D6 B5 G5 B5 | C6:2 B5 A5 G5:2 A5 B5 | "
      "D6:2 B5 G5 D6 E6 D6 B5 | A5:2 D6 A5 F#5:2 E5 F#5 | G5 E5 C6:2 B5 A5 G5 E5 | F#5:2 A5:2 D6:3 r | "
      "E5 G5 B5 E6 D6 B5 G5 B5 | C6:3 B5 A5:2 G5 A5 | B5:2 D6:2 G6:2 D6 B5 | A5:3 B5 A5 F#5 D5 F#5 | "
      "E5 G5 C6 E6 D6:2 C6 B5 | A5 D6 F#6:2 E6 D6 A5 F#5 | G5:2 B5 D6 G6:2 F#6 E6 | D6:4 r:2 D5 F#5";
  s.lead = Instrument::SawLead;
  s.bass = "RRORRORF";
  s.stabs = "P.......";
  s.stabInstrument = Instrument::Pad;
  s.kick = "x...x...x...x...";
  s.snare = "....x.......x...";
  s.snareFill = "....x.......xxxx";
  s.fillEvery = 8;
  s.hat = "xxxxxxxxxxxxxxxo";
  s.crashBars = {0, 8};
  // At 150 bpm half a beat is 0.2 s, exactly one melody step, so the echoes land on the eighth
  // notes.
  s.echoBeats = 0.5f;
  s.echoFeedback = 0.3f;
  s.echoMix = 0.22f;
  return s;
}

// A stroll through the garden: the garage and settings. Relaxed F major, bell lead over a soft pad.
Song GardenStroll() {
  Song s;
  s.name = "BGM_03";
  s.bpm = 104.0f;
  s.bars = 12;
  s.chords = {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C", "Bb", "C", "F", "F,C"};
  s.melody =
      "C5:2 F5 A5 C6:3 A5 | D6:2 C6 A5 F5:3 r | D5 F5 Bb5:2 A5 G5 F5 D5 | E5:2 G5:2 C6:4 | "
      "A5 C6 F6:2 E6 C6 A5 C6 | D6:3 C6 A5:2 F5 A5 | Bb5:2 A5 G5 D5:2 G5 A5 | G5:4 E5:2 C5:2 | "
      "D5 F5 Bb5 D6 C6:2 Bb5 A5 | G5:2 C6:2 E6:2 D6 C6 | A5:3 G5 F5:2 C5 E5 | F5:4 r:2 A4 Bb4";
  s.lead = Instrument::Bell;
  s.counter = "r:8 | r:8 | r:8 | r:8 | F5:8 | F5:8 | D5:8 | E5:8 | F5:8 | E5:8 | C5:8 | C5:8";
  s.counterInstrument = Instrument::Lead;
  s.bass = "R..RF.O.";
  s.stabs = "P...x.x.";
  s.stabInstrument = Instrument::Pad;
  s.kick = "x.......x.......";
  s.snare = "........x.......";
  s.snareFill = "........x.....xx";
  s.fillEvery = 4;
  s.hat = "..x...x...x...x.";
  s.crashBars = {0};
  s.echoBeats = 0.75f;
  s.echoFeedback = 0.45f;
  s.echoMix = 0.35f;
  return s;
}

}  // namespace

Song GameMusic::Score(BGM track) {
  switch (track) {
    case BGM::BGM_01:
      return SunnyLawn();
    case BGM::BGM_02:
      return RaceDay();
    case BGM::BGM_03:
    case BGM::MAX:
      break;
  }
  // BGM_03, MAX and any value outside the enum end here, so a caller always gets a playable song.
  return GardenStroll();
}

std::vector<engine::AudioClipPtr> GameMusic::Clips() {
  std::vector<engine::AudioClipPtr> clips;
  for (int i = 0; i < static_cast<int>(BGM::MAX); ++i) {
    Song song = Score(static_cast<BGM>(i));
    // A separate copy, because moving `song.name` itself into the call could empty it before the
    // lambda captures the song.
    std::string name = song.name;
    // The lambda owns its Song by value, as it may run long after this loop's `song` is gone.
    clips.push_back(engine::AudioClip::Deferred(std::move(name), SongRenderer::kSampleRate, 2,
                                                [song] { return SongRenderer::RenderPcm(song); }));
  }
  return clips;
}

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "game/core/sound/Instrument.h"

namespace game {

// One loop of the game's music, written as text so it reads like a lead sheet.
//   melody, counter: eighth-note steps, "E5" one step, "G5:2" two steps, "r" a rest; '|' is a bar line.
//   chords: one per bar ("Am"); "F,G" splits the bar in halves. Majors, minors ("m") and sevenths ("7").
//   bass, stabs: eight steps per bar, repeated every bar. Bass: R root, F fifth, O octave up, '.' rest.
//     Stabs: 'x' a short chord, 'P' a chord held to the end of the bar.
//   kick, snare, hat: sixteen steps per bar. Hat: 'x' closed, 'o' open. `snareFill` replaces the snare
//     in the last bar of every `fillEvery` bars.
// The whole song is a loop: the end runs straight into the beginning.
struct Song {
  std::string name;
  float bpm = 120.0f;
  int bars = 16;
  std::vector<std::string> chords;
  std::string melody;
  Instrument lead = Instrument::Lead;
  std::string counter;
  Instrument counterInstrument = Instrument::Bell;
  std::string bass;
  std::string stabs;
  Instrument stabInstrument = Instrument::Pluck;
  std::string kick;
  std::string snare;
  std::string snareFill;
  int fillEvery = 4;
  std::string hat;
  std::vector<int> crashBars;  // bars (from 0) that open with a crash
  float echoBeats = 0.75f;     // lead echo, in beats
  float echoFeedback = 0.4f;
  float echoMix = 0.3f;
};

}  // namespace game

#pragma once

namespace engine::synth {

enum class Waveform { Sine, Triangle, Saw, Square, Pulse };

// A phase-accumulating oscillator. Saw, square and pulse are band-limited with polyBLEP corrections so
// high notes do not fold back into a harsh buzz; triangle and sine are clean by nature.
class Oscillator {
 public:
  Oscillator(Waveform waveform, float sampleRate, float frequency = 440.0f, float phase = 0.0f);

  void setFrequency(float hz) { increment_ = hz / sampleRate_; }
  // Duty cycle of the pulse wave (0.5 is a square).
  void setPulseWidth(float width) { width_ = width; }
  // One sample in −1…1, then advances.
  float Next();

 private:
  Waveform waveform_;
  float sampleRate_;
  float increment_;
  float phase_;
  float width_ = 0.25f;
  float triangleState_ = 0.0f;
};

}  // namespace engine::synth

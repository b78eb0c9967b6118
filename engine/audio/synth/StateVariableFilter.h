#pragma once

namespace engine::synth {

// A two-pole state-variable filter (the trapezoidal form, stable at any cutoff and when the cutoff moves
// every sample), giving low-, band- and high-pass from one state.
class StateVariableFilter {
 public:
  enum class Mode { LowPass, BandPass, HighPass };

  StateVariableFilter(Mode mode, float sampleRate, float cutoff, float q = 0.707f);

  void setCutoff(float hz);
  void setQ(float q);
  float Process(float input);
  void Reset() { ic1_ = ic2_ = 0.0f; }

 private:
  void Recalculate();

  Mode mode_;
  float sampleRate_;
  float cutoff_;
  float k_;
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace engine::synth

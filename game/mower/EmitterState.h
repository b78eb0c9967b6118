#pragma once

#include "game/mower/ParticleEmitter.h"

namespace game {

// An emitter that only keeps its state: on or off, its colour, and how often it was started. The
// mower starts with these; the presentation reads them or swaps in emitters that draw.
class EmitterState : public ParticleEmitter {
 public:
  bool playing = false;
  glm::vec4 startColor{1.0f};
  int playCount = 0;

  void Play() override {
    playing = true;
    playCount += 1;
  }
  void Stop() override { playing = false; }
  bool IsPlaying() const override { return playing; }
  glm::vec4 GetStartColor() const override { return startColor; }
  void SetStartColor(const glm::vec4& color) override { startColor = color; }
};

}  // namespace game

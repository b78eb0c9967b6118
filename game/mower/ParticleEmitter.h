#pragma once

#include <glm/vec4.hpp>

namespace game {

// What the mower asks of a particle emitter: start it, stop it, and the colour new particles get.
// The race only decides when and in which colour; the looks belong to whoever draws the emitter.
class ParticleEmitter {
 public:
  virtual ~ParticleEmitter() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual glm::vec4 GetStartColor() const = 0;
  virtual void SetStartColor(const glm::vec4& color) = 0;
};

}  // namespace game

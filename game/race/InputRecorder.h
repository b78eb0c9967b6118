#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/base/Event.h"
#include "sim/replay/InputRecord.h"

namespace game {

class LawnMower;

// Keeps the input of every fixed step the player's mower drives in a race, from its first step on,
// so the server can drive the run again and see that it was really driven.
class InputRecorder {
 public:
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder() { Stop(); }

  // Starts a fresh record of `mower`'s steps on `course` (its scene name).
  void Start(LawnMower& mower, const std::string& course);
  void Stop();
  const sim::InputRecord& record() const { return record_; }
  // The record's text, or "" when no step was driven.
  std::string Json() const;

 private:
  sim::InputRecord record_;
  engine::Ref<LawnMower> mower_;
  Event<sim::StepInput>::Token token_ = 0;
};

}  // namespace game

#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LawnMower;
class Point;
class Stage;

// The race controller of a course scene. This is the part the field, the checkpoints and the mower
// talk to: the course's game type, the score that cutting grass raises and the lap times that the
// checkpoints close. Count-down, screens and saving grow on top of it.
class Main : public engine::Component {
 public:
  enum class GameType : int { CutAll = 0, TimeAttack = 1, TimeAttackGhost = 2 };
  enum class RaceState : int { WaitForStart = 0, Driving = 1, Goal = 2 };

  engine::Ref<Stage> stage;
  engine::Ref<Point> point;
  GameType gameType = GameType::TimeAttack;
  engine::Ref<LawnMower> mower;
  RaceState raceState = RaceState::WaitForStart;

  std::array<float, 3> lapRecords{0.0f, 0.0f, 0.0f};
  float time = 0.0f;
  float totalTime = 0.0f;
  int frameCount = 0;
  int score = 0;
  int scoreMax = 0;
  bool playing = false;

  // The start signal: the clocks run and the mower is released.
  void StartRace();

  // One more grass patch cut by the player's mower.
  virtual void AddScore();
  // Lap `lap` (0-based) is complete: its time is the running lap clock, which starts again.
  virtual void OnPass(int lap);

  // The sum of the lap times: a race's result, which is not the same as the running total clock.
  float LapTotal() const;

 protected:
  // Per frame: the lap and total clocks (time attack) or the count-down (cut-all), and the end of the
  // race: the last goal crossing, the time running out or the last patch cut.
  void Update() override;

 private:
  void EndRace();
};

}  // namespace game

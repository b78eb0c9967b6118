#include "game/race/Main.h"

#include "engine/core/Time.h"
#include "game/mower/LawnMower.h"
#include "game/race/Point.h"
#include "game/race/Stage.h"

namespace game {

void Main::StartRace() {
  raceState = RaceState::Driving;
  playing = true;
  if (LawnMower* m = mower.get()) m->isStop = false;
}

void Main::Update() {
  const float dt = engine::Time::deltaTime();
  if (gameType == GameType::CutAll) {
    if (!playing) return;
    time -= dt;
    if (time <= 0.0f) {
      time = 0.0f;
      EndRace();
      return;
    }
    if (score == scoreMax) EndRace();
    return;
  }
  if (raceState != RaceState::WaitForStart) {
    time += dt;
    totalTime += dt;
    frameCount += 1;
  }
  if (!playing) return;
  if (Point* p = point.get(); p != nullptr && p->passedGoal) {
    raceState = RaceState::Goal;
    EndRace();
  }
}

void Main::EndRace() {
  playing = false;
  if (LawnMower* m = mower.get()) m->Reset();
}

void Main::AddScore() {
  score += 1;
}

void Main::OnPass(int lap) {
  if (lap >= 0 && lap < static_cast<int>(lapRecords.size())) lapRecords[static_cast<size_t>(lap)] = time;
  time = 0.0f;
}

float Main::LapTotal() const {
  return lapRecords[0] + lapRecords[1] + lapRecords[2];
}

}  // namespace game

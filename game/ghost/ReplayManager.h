#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/base/Singleton.h"
#include "game/replay/ReplayPath.h"
#include "sim/replay/ReplayData.h"

namespace game {

class LawnMower;
class ReplayMower;

// Records the player's run in a ghost race (one sample every 11th rendered frame) and drives the ghost
// of a downloaded run. One lives for the whole process; every ghost race starts it afresh with Init.
class ReplayManager : public Singleton<ReplayManager> {
 public:
  static constexpr int RECORD_INTERVAL = 11;
  static constexpr size_t INITIAL_CAPACITY = 8192;

  engine::Ref<LawnMower> recordTarget;
  engine::Ref<ReplayMower> replayTarget;
  bool ready = false;
  std::vector<ReplayData> recordDataList;
  ReplayPath spline;
  int type = 0;
  bool existRecord = false;

  // `outter` is the downloaded run, or none. A run of fewer than two samples has nothing to play back
  // between, so it is treated like no run: the ghost stays hidden.
  void Init(LawnMower* mower, ReplayMower* replayMower, const std::vector<ReplayData>* outter);
  // Once per rendered frame while the race clock runs; `frame` is already advanced for this frame.
  void Update(int frame, float time);
  void Record(int frame, float time);
  void Replay(float time);
  std::string GetRecordJson() const;
  // Empties the recorded run.
  void Save() { recordDataList.clear(); }
};

}  // namespace game

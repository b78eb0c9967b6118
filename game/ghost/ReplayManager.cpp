#include "game/ghost/ReplayManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayMower.h"
#include "game/mower/LawnMower.h"
#include "sim/replay/ReplayJson.h"

namespace game {

void ReplayManager::Init(LawnMower* mower, ReplayMower* replayMower, const std::vector<ReplayData>* outter) {
  existRecord = false;
  recordTarget = mower;
  replayTarget = replayMower;
  recordDataList = std::vector<ReplayData>();
  // At one sample per 11 frames, 8192 samples cover 90112 frames, about 25 minutes at 60 frames
  // per second, before the vector has to grow.
  recordDataList.reserve(INITIAL_CAPACITY);
  spline = ReplayPath();
  type = GamePlayerPrefs::GetInt(GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 0);
  ready = false;
  if (outter != nullptr && (type == 1 || type == 2)) {
    spline.Set(*outter);
    existRecord = spline.playable();
  }
  if (ReplayMower* ghost = replayTarget.get()) ghost->gameObject()->SetActive(existRecord);
}

void ReplayManager::Update(int frame, float time) {
  if (frame % RECORD_INTERVAL == 0) Record(frame, time);
  if (type != 0 && existRecord) Replay(time);
}

void ReplayManager::Record(int frame, float time) {
  const LawnMower* mower = recordTarget.get();
  if (mower == nullptr) return;
  const glm::vec3 p = mower->transform().position();
  recordDataList.push_back({time, frame, {p.x, p.y, p.z}, mower->GetAngleY(), mower->status()});
}

void ReplayManager::Replay(float time) {
  ReplayMower* ghost = replayTarget.get();
  if (ghost == nullptr) return;
  const ReplayPath::Pose pose = spline.Sample(time);
  engine::Transform& t = ghost->transform();
  t.setPosition(pose.position);
  t.setRotation(engine::EulerToQuat({0.0f, pose.angleY, 0.0f}));
  ghost->PlayEffect(pose.status);
  if (const LawnMower* mower = recordTarget.get()) {
    const glm::vec3 apart = mower->transform().position() - pose.position;
    ghost->FadeNear(glm::length(glm::vec2(apart.x, apart.z)));
  }
}

std::string ReplayManager::GetRecordJson() const {
  return ReplayJson::Write(recordDataList);
}

}  // namespace game

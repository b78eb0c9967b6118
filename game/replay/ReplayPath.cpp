#include "game/replay/ReplayPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace game {

void ReplayPath::Set(const std::vector<ReplayData>& dataList) {
  maxCount = static_cast<int>(dataList.size());
  timeList.resize(dataList.size());
  pointList.resize(dataList.size());
  angleYList.resize(dataList.size());
  statusList.resize(dataList.size());
  for (size_t i = 0; i < dataList.size(); ++i) {
    const ReplayData& d = dataList[i];
    pointList[i] = glm::vec3(d.pos.x, d.pos.y, d.pos.z);
    angleYList[i] = d.angleY;
    statusList[i] = d.status;
    timeList[i] = d.time;
  }
}

int ReplayPath::Search(float t) {
  if (index >= maxCount) return maxCount - 1;
  for (int i = index; i < maxCount; ++i) {
    // Times 0, 1, 2 with t = 1.5 leave index at 2 and return 1. A t before the first sample
    // returns -1.
    if (timeList[static_cast<size_t>(i)] > t) {
      index = i;
      return i - 1;
    }
  }
  return maxCount - 1;
}

ReplayPath::Bracket ReplayPath::BracketFrom(int k, float t) const {
  int a;
  int b;
  // Before the first sample the clamp below holds the fraction at 0, which is sample 0. At the
  // last one a equals b and the fraction is -1. Both indexes need two samples, which Sample
  // checks.
  if (k < 0) {
    a = 0;
    b = 1;
  } else {
    a = std::min(k, maxCount - 1);
    b = k < maxCount - 1 ? k + 1 : maxCount - 1;
  }
  const float ta = timeList[static_cast<size_t>(a)];
  const float d = timeList[static_cast<size_t>(b)] - ta;
  if (d <= 0.0f) return {a, b, -1.0f};
  return {a, b, std::clamp((t - ta) / d, 0.0f, 1.0f)};
}

float ReplayPath::AngleFor(const Bracket& br) const {
  const float to = angleYList[static_cast<size_t>(br.b)];
  if (br.fraction < 0.0f) return to;
  const float from = angleYList[static_cast<size_t>(br.a)];
  // The shorter way round: 350 → 10 passes through 0, not 180.
  float delta = to - from;
  // One turn corrects up to 540 degrees; beyond that fmod goes first. 350 to 10 gives -340, then
  // 20, so halfway is 360: the result is not wrapped.
  if (delta > 540.0f || delta < -540.0f) delta = std::fmod(delta, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * br.fraction;
}

int ReplayPath::StatusFor(int k) const {
  // Status is not interpolated: the last sample at or before t.
  const int a = k < 0 ? 0 : std::min(k, maxCount - 1);
  return statusList[static_cast<size_t>(a)];
}

ReplayPath::Pose ReplayPath::Sample(float t) {
  if (!playable()) {
    if (maxCount == 1) return {pointList[0], angleYList[0], statusList[0]};
    return {glm::vec3(0.0f), 0.0f, 0};
  }
  const int k = Search(t);
  const Bracket br = BracketFrom(k, t);
  const glm::vec3& pb = pointList[static_cast<size_t>(br.b)];
  const glm::vec3 position =
      br.fraction < 0.0f ? pb : glm::mix(pointList[static_cast<size_t>(br.a)], pb, br.fraction);
  return {position, AngleFor(br), StatusFor(k)};
}

glm::vec3 ReplayPath::GetPosition(float t) {
  return Sample(t).position;
}

float ReplayPath::GetAngleY(float t) {
  return Sample(t).angleY;
}

glm::quat ReplayPath::GetRotaion(float t) {
  return engine::EulerToQuat(glm::vec3(0.0f, GetAngleY(t), 0.0f));
}

int ReplayPath::GetStatus(float t) {
  return Sample(t).status;
}

}  // namespace game

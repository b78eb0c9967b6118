#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "sim/replay/ReplayData.h"

namespace game {

// A ghost's samples in parallel arrays, answering where the ghost was at race time t. The cursor only
// moves forward, so a whole race of queries costs about one step each and allocates nothing.
class ReplayPath {
 public:
  void Set(const std::vector<ReplayData>& dataList);
  // A run needs two samples to be played back; shorter ones are never shown.
  bool playable() const { return maxCount >= 2; }

  // Position, yaw and status at t from a single search, the way playback asks every frame.
  struct Pose {
    glm::vec3 position;
    float angleY;
    int status;
  };
  Pose Sample(float t);

  glm::vec3 GetPosition(float t);
  glm::quat GetRotaion(float t);
  float GetAngleY(float t);
  int GetStatus(float t);

  std::vector<float> timeList;
  std::vector<glm::vec3> pointList;
  std::vector<float> angleYList;
  std::vector<int> statusList;
  int maxCount = 0;
  int index = 0;

 private:
  struct Bracket {
    int a;
    int b;
    float fraction;  // < 0 when the two samples share a time (use b as it is)
  };
  int Search(float t);
  Bracket BracketFrom(int k, float t) const;
  Bracket BracketAt(float t) { return BracketFrom(Search(t), t); }
  float AngleFor(const Bracket& br) const;
  int StatusFor(int k) const;
};

}  // namespace game

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "game/mower/LawnMower.h"

namespace game {

namespace {

// Characters, not bytes: a Japanese message takes three bytes a character.
std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void LawnMower::InitPositionInterpolate() {
  nextPosition = prevPosition = transform().position();
}

glm::vec3 LawnMower::WriteStream() const {
  return transform().position();
}

bool LawnMower::ReadStream(double serverTime, const glm::vec3& position) {
  if (serverTime <= timestamp) return false;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
  timestamp = serverTime;
  interpolate = INTERPOLATE_STEP;
  prevPosition = nextPosition;
  nextPosition = position;
  // The stream carries no heading: the copy looks the way it is being carried.
  FaceTowards(nextPosition);
  if (isStop) {
    // Not racing here (not started, or it came after the race was set up): shown where it is, no more.
    transform().setPosition(nextPosition);
    return true;
  }
  transform().setPosition(prevPosition);
  Collide();
  speed = INTERPOLATE_STEP;
  return true;
}

void LawnMower::FollowStream(float dt) {
  transform().setPosition(nextPosition * interpolate + prevPosition * (1.0f - interpolate));
  interpolate = std::clamp(interpolate + speed, 0.0f, 1.0f);
  // The owner's own step has already met the fences; here the copy only mows the local field, and a
  // fence it brushes must not change how it follows the stream.
  const float step = speed;
  Collide();
  speed = step;
  if (isAccel) {
    boostTime -= dt;
    if (boostTime <= 0.0f) isAccel = false;
  }
}

void LawnMower::FaceTowards(const glm::vec3& target) {
  glm::vec3 heading = target - prevPosition;
  heading.y = 0.0f;
  // Standing still, or a jitter of the stream: keep the heading.
  if (glm::dot(heading, heading) < 1e-4f) return;
  direction = glm::normalize(heading);
  UpdateRotation();
  transform().setRotation(rotation);
}

void LawnMower::SetName(const std::string& name) {
  playerName = name;
  nameShown_ = true;
  if (engine::GameObject* plate = namePlate.get()) plate->SetActive(true);
}

void LawnMower::ShowMessage(const std::string& text) {
  if (!isShowMessage) return;
  message = text;
  messageShown_ = true;
  messagePlateScale = glm::vec3(static_cast<float>(CharacterCount(text)) * 0.54f + 1.0f, 1.0f, 1.0f);
  if (engine::GameObject* plate = messagePlate.get()) plate->SetActive(true);
}

void LawnMower::HideMessage() {
  messageShown_ = false;
  if (engine::GameObject* plate = messagePlate.get()) plate->SetActive(false);
}

}  // namespace game

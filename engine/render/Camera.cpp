/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport coordinates run from 0 to 1 across the camera's own rectangle, and screen coordinates
 * are pixels. In all of them z is the distance along the camera's forward axis, which lets a point
 * be converted there and back. Rays are built on the same conversions.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Created on first use, so it is ready whichever camera is enabled first.
LiveList<Camera>& LiveCameras() {
  static LiveList<Camera> list;
  return list;
}
}  // namespace

void Camera::OnEnable() {
  LiveCameras().Add(this, liveSlot_);
}
void Camera::OnDisable() {
  LiveCameras().Remove(this, liveSlot_);
}

const std::vector<Camera*>& Camera::allCameras() {
  return LiveCameras().items();
}

// Among enabled cameras with the MainCamera tag the lowest depth wins, and the lower instance id
// settles a tie, so the choice does not depend on list order. Null if there is none.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : allCameras()) {
    if (!c->gameObject()->CompareTag("MainCamera")) continue;
    if (best == nullptr || c->depth < best->depth ||
        (c->depth == best->depth && c->instanceId() < best->instanceId()))
      best = c;
  }
  return best;
}

glm::vec4 Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The rect holds fractions of the screen: a width of 0.5 on a screen 800 wide gives 400 pixels.
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().z));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().w));
}

float Camera::aspect() const {
  const glm::vec4 r = pixelRect();
  // An empty rectangle gives 1, which avoids a division by zero.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  // Leaves out the transform's scale, so a scaled object does not distort the view.
  return glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
  // Left-handed, with +z in front of the camera and depth from -1 to 1, as OpenGL expects.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point in the camera's own plane has no projection; keep it finite at the centre.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..1, but returns the view-space z, not the projected depth; it is negative
  // behind the camera.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float z = viewport.z;
  // Undoes the projection by hand: with a 90 degree field of view tanHalf is 1, so the top edge (y
  // 1) at z 10 lies 10 units up.
  const glm::vec3 view((viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * z,
                       (viewport.y * 2.0f - 1.0f) * tanHalf * z, z);
  return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::vec4 r = pixelRect();
  return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::vec3 origin = transform().position();
  // Any positive distance would do, as only the direction is kept.
  const glm::vec3 far = ViewportToWorldPoint({viewport, 1.0f});
  return {origin, glm::normalize(far - origin)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace engine

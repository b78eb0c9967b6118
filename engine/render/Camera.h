#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's forward (+z), up along its up (+y). Cameras draw in
// order of `depth`, lowest first, each into its `rect` of the screen (fractions of the screen, origin
// bottom left). Scale on the camera's transform is ignored.
//
// Screen points are pixels from the bottom-left corner with z the distance in world units in front of the
// camera; viewport points are the same with x and y as fractions 0..1 of the camera's rect.
class Camera : public Component {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  float depth = 0.0f;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn, one bit per layer
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};   // x, y, width, height as fractions of the screen

  // The first enabled camera tagged "MainCamera" (lowest depth wins), or null.
  static Camera* main();
  // Enabled cameras on active objects, in no particular order.
  static const std::vector<Camera*>& allCameras();

  // The camera's rect in pixels (x, y, width, height) on the current screen.
  glm::vec4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  // Maps view space (left-handed, +z ahead) to GL clip space.
  glm::mat4 projectionMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<Camera>;
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine

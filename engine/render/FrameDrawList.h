#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayList.h"

namespace engine {

// Everything a backend needs to draw one frame, built by the render system from the scenes. Pointers in
// it are valid for the duration of RenderBackend::Render only.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  // Set for an instanced draw: `instanceCount` copies of the mesh, each at model × instance matrix.
  const InstancedMeshRenderer::Instance* instances = nullptr;
  int instanceCount = 0;
  std::uint64_t instanceSetId = 0;
  std::uint32_t instanceVersion = 0;
  int queue = Material::kGeometryQueue;
  float distance = 0.0f;  // from the camera, for ordering transparent items
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::ivec4 viewport{0};  // pixels: x, y, width, height
  Camera::ClearFlags clearFlags = Camera::ClearFlags::Skybox;
  glm::vec4 backgroundColor{0.0f};
  float farClipPlane = 1000.0f;
  std::uint32_t firstItem = 0;
  std::uint32_t itemCount = 0;
  std::uint32_t firstEffect = 0;
  std::uint32_t effectCount = 0;
  // The camera's backdrop: 2D quads in `FrameDrawList::underlay`, drawn after the clear and before the
  // 3D items.
  std::uint32_t firstUnderlay = 0;
  std::uint32_t underlayCount = 0;
};

struct SceneLighting {
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  glm::vec3 lightColor{0.0f};                   // colour × intensity; black when there is no light
  glm::vec3 ambientSky{0.0f};
  glm::vec3 ambientGround{0.0f};
  bool fog = false;
  glm::vec3 fogColor{0.0f};
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  glm::vec3 skyTop{0.0f};
  glm::vec3 skyHorizon{0.0f};
  glm::vec3 skyGround{0.0f};
};

struct FrameDrawList {
  glm::ivec2 size{0};
  SceneLighting lighting;
  std::vector<CameraPass> cameras;       // in drawing order
  std::vector<DrawItem> items;           // each camera's range, opaque first then transparent
  std::vector<const Material*> effects;  // each camera's full-screen passes, in component order
  std::vector<OverlayQuad> underlay;     // each camera's backdrop range
  OverlayList overlay;                   // drawn over everything, in submission order
  // Meshes marked no longer readable that no camera draws this frame but whose arrays are still held:
  // a backend that keeps meshes uploads them now, so their arrays can go.
  std::vector<const Mesh*> uploads;
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Low-poly building blocks for the models we make in code (mowers, flags, trees, cones, grass cells).
// Every shape is centred on the origin, flat-shaded (each face has its own vertices and face normal, the
// faceted look of the game) and painted one colour, which a renderer's material tints further.
class MeshBuilder {
 public:
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  static MeshPtr Box(const glm::vec3& size, const glm::vec4& color = kWhite);
  // Lying in the x-z plane facing up (+y): a ground tile or a grass cell top.
  static MeshPtr Plane(const glm::vec2& size, const glm::vec4& color = kWhite);
  // Standing in the x-y plane facing the camera's default view direction (-z side visible).
  static MeshPtr Quad(const glm::vec2& size, const glm::vec4& color = kWhite);
  // Upright along y; `segments` around (at least 3).
  static MeshPtr Cylinder(float radius, float height, int segments, const glm::vec4& color = kWhite);
  // Base at -height/2, apex at +height/2.
  static MeshPtr Cone(float radius, float height, int segments, const glm::vec4& color = kWhite);
  // A faceted globe: `rings` bands from pole to pole (at least 2) and `segments` around (at least 3).
  static MeshPtr Sphere(float radius, int rings, int segments, const glm::vec4& color = kWhite);
};

}  // namespace engine

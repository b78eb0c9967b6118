#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

// Triangle geometry shared by any number of renderers. Every vertex has a position and, optionally, a
// normal, a colour and a uv (absent arrays default to up, white and zero when drawn). Triangles list vertex
// indices three at a time, clockwise when seen from the front, so the normal of a face is
// cross(b - a, c - a) in our left-handed world.
//
// A backend uploads a mesh once and keeps it until its version changes: every setter bumps the version.
class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }

  void setVertices(std::vector<glm::vec3> vertices);
  void setNormals(std::vector<glm::vec3> normals);
  void setColors(std::vector<glm::vec4> colors);
  void setUv(std::vector<glm::vec2> uv);
  void setTriangles(std::vector<std::uint32_t> triangles);
  void Clear();

  // One colour for every vertex, as the low-poly models are painted part by part.
  void SetColor(const glm::vec4& color);
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Ids of meshes destroyed since the last call, so a backend can free what it uploaded for them.
  static void TakeReleased(std::vector<std::uint64_t>& out);

 private:
  void Changed() { ++version_; }

  std::uint64_t id_;
  std::uint32_t version_ = 1;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine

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
// A mesh that nothing reads back or changes again (a course's merged scenery) can be marked no longer
// readable: once a backend that draws has uploaded it, its arrays are freed and only the counts and
// bounds stay, so it can only be drawn by that backend from then on.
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

  int vertexCount() const { return vertexCount_; }
  int triangleCount() const { return triangleCount_; }

  void MarkNoLongerReadable() { readable_ = false; }
  bool readable() const { return readable_; }
  // Called by a backend once it holds its own copy of this version; frees the arrays when the mesh is
  // marked no longer readable.
  void ReleaseArraysIfUnreadable() const;

  // Ids of meshes destroyed since the last call, so a backend can free what it uploaded for them.
  static void TakeReleased(std::vector<std::uint64_t>& out);

 private:
  void Changed();

  std::uint64_t id_;
  std::uint32_t version_ = 1;
  bool readable_ = true;
  int vertexCount_ = 0;
  int triangleCount_ = 0;
  // Mutable only so that the backend, which draws from a const mesh, can free them after the upload.
  mutable std::vector<glm::vec3> vertices_;
  mutable std::vector<glm::vec3> normals_;
  mutable std::vector<glm::vec4> colors_;
  mutable std::vector<glm::vec2> uv_;
  mutable std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine

#include "engine/render/Mesh.h"

#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
ReleasedIds& Released() {
  static ReleasedIds ids;
  return ids;
}
}  // namespace

Mesh::Mesh() : id_(NextRenderResourceId()) {}

Mesh::~Mesh() {
  Released().Add(id_);
}

void Mesh::TakeReleased(std::vector<std::uint64_t>& out) {
  Released().TakeAll(out);
}

void Mesh::Changed() {
  ++version_;
  vertexCount_ = static_cast<int>(vertices_.size());
  triangleCount_ = static_cast<int>(triangles_.size() / 3);
}

void Mesh::ReleaseArraysIfUnreadable() const {
  if (readable_) return;
  // Swapped with empty ones, so their memory goes back at once.
  std::vector<glm::vec3>().swap(vertices_);
  std::vector<glm::vec3>().swap(normals_);
  std::vector<glm::vec4>().swap(colors_);
  std::vector<glm::vec2>().swap(uv_);
  std::vector<std::uint32_t>().swap(triangles_);
}

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  Changed();
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::setColors(std::vector<glm::vec4> colors) {
  colors_ = std::move(colors);
  Changed();
}

void Mesh::setUv(std::vector<glm::vec2> uv) {
  uv_ = std::move(uv);
  Changed();
}

void Mesh::setTriangles(std::vector<std::uint32_t> triangles) {
  triangles_ = std::move(triangles);
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  Changed();
}

// Sized by the current vertices, so it belongs after setVertices; on a mesh without vertices it
// leaves no colours.
void Mesh::SetColor(const glm::vec4& color) {
  colors_.assign(vertices_.size(), color);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: vertices at x 3 and 5 give 3 to
  // 5, not 0 to 5.
  glm::vec3 lo = vertices_.front();
  glm::vec3 hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine

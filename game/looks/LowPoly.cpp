/*
 * Builds models out of coloured block meshes. Place makes the matrix for a part, and Merge bakes
 * such matrices into the vertices of one new mesh, while AddPart keeps a part as its own child
 * object that can still move.
 */
#include "game/looks/LowPoly.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

glm::mat4 LowPoly::Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  // Translation times rotation times scale: the part is scaled along its own axes before it is
  // turned and moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(engine::EulerToQuat(eulerDegrees));
  return glm::scale(m, scale);
}

engine::MeshPtr LowPoly::Merge(const std::vector<Part>& parts) {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> triangles;
  for (const Part& part : parts) {
    const engine::Mesh& mesh = *part.mesh;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling. It
    // needs an invertible matrix, so no axis of a part may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.matrix)));
    for (int i = 0; i < mesh.vertexCount(); ++i) {
      const auto index = static_cast<size_t>(i);
      vertices.push_back(glm::vec3(part.matrix * glm::vec4(mesh.vertices()[index], 1.0f)));
      // A mesh without normals or colours gets up and white instead, which keeps the merged arrays
      // the same length.
      normals.push_back(index < mesh.normals().size() ? glm::normalize(normalMatrix * mesh.normals()[index])
                                                      : glm::vec3(0, 1, 0));
      colors.push_back(index < mesh.colors().size() ? mesh.colors()[index] : glm::vec4(1.0f));
    }
    // Indices count from the part's own first vertex: after a part of 24 vertices, the next part's
    // index 0 becomes 24.
    for (std::uint32_t t : mesh.triangles()) triangles.push_back(base + t);
  }
  auto merged = std::make_shared<engine::Mesh>();
  merged->setVertices(std::move(vertices));
  merged->setNormals(std::move(normals));
  merged->setColors(std::move(colors));
  merged->setTriangles(std::move(triangles));
  merged->RecalculateBounds();
  return merged;
}

engine::GameObject* LowPoly::AddPart(engine::GameObject* parent, const char* name, engine::MeshPtr mesh,
                                     const glm::vec3& position, const glm::vec3& eulerDegrees,
                                     std::shared_ptr<engine::Material> material) {
  engine::GameObject* part = engine::GameObject::Create(name, parent);
  part->transform().setLocalPosition(position);
  part->transform().setLocalEulerAngles(eulerDegrees);
  part->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return part;
}

}  // namespace game

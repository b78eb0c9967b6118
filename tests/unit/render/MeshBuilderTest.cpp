/*
 * Checks the generated mesh shapes and the bookkeeping that lets a renderer keep GPU copies of
 * meshes. A table of shapes goes through one set of geometric checks: counts, bounds, winding and
 * flat normals. The remaining tests cover the mesh's id, its version, which rises with each edit,
 * and the list of destroyed ids that TakeReleased hands out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

struct BuilderCase {
  const char* name;
  // Deferred, so a shape is built inside the loop, under the trace that names its case.
  std::function<MeshPtr()> build;
  int triangles;
  glm::vec3 size;
  bool closed;                          // a solid around the origin: every face looks away from it
  std::optional<glm::vec3> faceNormal;  // a flat sheet: every face looks this way
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(MeshBuilder, ShapesAreWellFormedFacetedAndWoundOutward) {
  const glm::vec4 green(0.2f, 0.8f, 0.3f, 1.0f);
  // Triangle counts follow from the 8 segments. The cylinder has 8·2 on its side and 8 on each
  // cap, 32 in all; the cone has 8 + 8 = 16. The sphere's 6 rings give 4 middle bands of 16 and 2
  // pole bands of 8, which makes 80.
  const BuilderCase cases[] = {
      {"box",
       [&] {
         return MeshBuilder::Box({2, 1, 3}, green);
       },
       12,
       {2, 1, 3},
       true,
       {}},
      {"plane",
       [&] {
         return MeshBuilder::Plane({4, 2}, green);
       },
       2,
       {4, 0, 2},
       false,
       glm::vec3(0, 1, 0)},
      {"quad",
       [&] {
         return MeshBuilder::Quad({1, 2}, green);
       },
       2,
       {1, 2, 0},
       false,
       glm::vec3(0, 0, -1)},
      {"cylinder", [&] { return MeshBuilder::Cylinder(0.5f, 2, 8, green); }, 32, {1, 2, 1}, true, {}},
      {"cone", [&] { return MeshBuilder::Cone(1, 2, 8, green); }, 16, {2, 2, 2}, true, {}},
      {"sphere", [&] { return MeshBuilder::Sphere(1, 6, 8, green); }, 80, {2, 2, 2}, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr mesh = c.build();
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    ASSERT_EQ(mesh->triangleCount(), c.triangles);
    ASSERT_EQ(t.size() % 3, 0u);
    // Normals, colours and texture coordinates are parallel to the vertices and read with the same
    // index.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->colors().size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    for (const auto& color : mesh->colors()) ASSERT_EQ(color, green);
    ExpectNear(mesh->bounds().size(), c.size, 1e-4f, "bounds");
    ExpectNear(mesh->bounds().center, glm::vec3(0.0f), 1e-4f, "centre");

    for (std::size_t i = 0; i < t.size(); i += 3) {
      // The indices are checked before they are used to read the vertices below.
      ASSERT_LT(t[i], v.size());
      ASSERT_LT(t[i + 1], v.size());
      ASSERT_LT(t[i + 2], v.size());
      const glm::vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      // The cross product's length is twice the triangle's area, so a length near zero means
      // collapsed corners, and normalizing it would be meaningless. Its direction gives the side
      // the winding faces.
      const glm::vec3 cross = glm::cross(b - a, d - a);
      ASSERT_GT(glm::length(cross), 1e-6f) << "degenerate triangle " << i / 3;
      const glm::vec3 face = glm::normalize(cross);
      // Flat shading: the three vertices carry the face's own normal, unit length.
      for (int k = 0; k < 3; ++k) {
        ASSERT_NEAR(glm::length(n[t[i + k]]), 1.0f, 1e-4f);
        ASSERT_GT(glm::dot(n[t[i + k]], face), 0.999f)
            << "triangle " << i / 3 << " normal disagrees with winding";
      }
      if (c.closed) {
        const glm::vec3 centroid = (a + b + d) / 3.0f;
        // For a convex solid around the origin, an outward normal points the same way as the line
        // from the origin to the face, so the dot product is positive.
        ASSERT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces inward";
      }
      if (c.faceNormal) ExpectNear(face, *c.faceNormal, 1e-5f, "sheet normal");
    }
  }
}

TEST(Mesh, EveryChangeBumpsTheVersionAndIdsAreDistinct) {
  const MeshPtr a = MeshBuilder::Box({1, 1, 1});
  const MeshPtr b = MeshBuilder::Box({1, 1, 1});
  EXPECT_NE(a->id(), b->id());
  std::uint32_t version = a->version();
  // Four of the edits set the data the mesh already has: the setters do not compare, and the
  // version rises even when nothing differs.
  const std::function<void()> edits[] = {
      [&] { a->SetColor({1, 0, 0, 1}); },   [&] { a->setVertices(a->vertices()); },
      [&] { a->setNormals(a->normals()); }, [&] { a->setTriangles(a->triangles()); },
      [&] { a->setUv(a->uv()); },
  };
  for (const auto& edit : edits) {
    edit();
    EXPECT_GT(a->version(), version);
    // Moves the baseline along, so each edit has to raise the version by itself.
    version = a->version();
  }
}

TEST(Mesh, DestroyedMeshesAreReportedForTheGpuToFree) {
  std::vector<std::uint64_t> released;
  // Drains the ids left by meshes that died in earlier tests, since the list is shared by all
  // meshes.
  Mesh::TakeReleased(released);
  released.clear();
  std::uint64_t id = 0;
  {
    // This is the sole owner, so the mesh dies at the closing brace; its id is copied out first.
    const MeshPtr mesh = MeshBuilder::Quad({1, 1});
    id = mesh->id();
  }
  Mesh::TakeReleased(released);
  EXPECT_NE(std::find(released.begin(), released.end(), id), released.end());
  released.clear();
  Mesh::TakeReleased(released);
  EXPECT_TRUE(released.empty()) << "an id is handed out once";
}

}  // namespace
}  // namespace engine

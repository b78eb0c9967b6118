/*
 * Builds primitive meshes face by face. Each shape computes corner points and hands them to a
 * FlatMesh, which gives every face its own vertices with one shared normal; Build then moves the
 * arrays into a Mesh. Corner order decides both the normal and the visible side, so swapping two
 * corners of a triangle turns it inside out.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {
namespace {

// Collects flat-shaded faces. Faces are given clockwise as seen from outside, so cross(b - a, c - a)
// is the outward normal.
class FlatMesh {
 public:
  explicit FlatMesh(const glm::vec4& color) : color_(color) {}

  // The points must not lie on one line: their cross product would be zero and leave no direction
  // to normalize.
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    Push(a, n, {0.0f, 0.0f});
    Push(b, n, {0.5f, 1.0f});
    Push(c, n, {1.0f, 0.0f});
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
  }

  // The normal comes from a, b and c alone, so d must lie in their plane. The quad is split along
  // a-c: with four vertices already stored, the indices are 4, 5, 6 and 4, 6, 7.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    Push(a, n, {0.0f, 0.0f});
    Push(b, n, {0.0f, 1.0f});
    Push(c, n, {1.0f, 1.0f});
    Push(d, n, {1.0f, 0.0f});
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  // A rectangle around `center` spanned by half-axes u and v; its normal is cross(v, u).
  void Face(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v) {
    // From the first corner, b - a is 2v and c - a is 2u + 2v, whose cross product points along
    // cross(v, u). Swapping u and v therefore flips the face.
    Quad(center - u - v, center - u + v, center + u + v, center + u - v);
  }

  MeshPtr Build() {
    auto mesh = std::make_shared<Mesh>();
    // SetColor paints as many colours as the mesh has vertices, so setVertices has to come first.
    // The arrays are moved out, which leaves a FlatMesh good for one Build.
    mesh->setVertices(std::move(vertices_));
    mesh->setNormals(std::move(normals_));
    mesh->setUv(std::move(uv_));
    mesh->SetColor(color_);
    mesh->setTriangles(std::move(triangles_));
    return mesh;
  }

 private:
  // The three arrays grow together, so one index addresses a vertex's position, normal and uv.
  void Push(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uv_.push_back(uv);
  }

  glm::vec4 color_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<std::uint32_t> triangles_;
};

// Angle 0 lies on +x and a quarter turn on +z; the winding of the round shapes relies on this
// direction.
glm::vec3 OnCircle(float radius, float angle, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

MeshPtr MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color) {
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  FlatMesh m(color);
  // The order of the half-axes makes each normal point outward: cross(z, x) is +y here, and the
  // bottom swaps them for -y. A size of (2, 4, 6) puts the top at y 2.
  m.Face(y, x, z);   // top
  m.Face(-y, z, x);  // bottom
  m.Face(x, z, y);   // right
  m.Face(-x, y, z);  // left
  m.Face(z, y, x);   // back
  m.Face(-z, x, y);  // front
  return m.Build();
}

MeshPtr MeshBuilder::Plane(const glm::vec2& size, const glm::vec4& color) {
  FlatMesh m(color);
  // The second size component runs along z: (4, 2) spans x from -2 to 2 and z from -1 to 1.
  m.Face(glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f});
  return m.Build();
}

MeshPtr MeshBuilder::Quad(const glm::vec2& size, const glm::vec4& color) {
  FlatMesh m(color);
  m.Face(glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
  return m.Build();
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments, const glm::vec4& color) {
  // Fewer than three sides enclose no area. With 6 segments the step is 60 degrees.
  segments = std::max(segments, 3);
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  const float top = height * 0.5f, bottom = -height * 0.5f;
  const glm::vec3 topCenter(0, top, 0), bottomCenter(0, bottom, 0);
  FlatMesh m(color);
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    m.Quad(OnCircle(radius, a0, bottom), OnCircle(radius, a0, top), OnCircle(radius, a1, top),
           OnCircle(radius, a1, bottom));
    // The caps list their rim points in opposite orders, a1 first on top and a0 first below, which
    // gives normals of +y and -y.
    m.Triangle(topCenter, OnCircle(radius, a1, top), OnCircle(radius, a0, top));
    m.Triangle(bottomCenter, OnCircle(radius, a0, bottom), OnCircle(radius, a1, bottom));
  }
  return m.Build();
}

MeshPtr MeshBuilder::Cone(float radius, float height, int segments, const glm::vec4& color) {
  segments = std::max(segments, 3);
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  const float bottom = -height * 0.5f;
  const glm::vec3 apex(0, height * 0.5f, 0), bottomCenter(0, bottom, 0);
  FlatMesh m(color);
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    // The apex is stored again for each side, since every side needs its own normal there.
    m.Triangle(OnCircle(radius, a0, bottom), apex, OnCircle(radius, a1, bottom));
    m.Triangle(bottomCenter, OnCircle(radius, a0, bottom), OnCircle(radius, a1, bottom));
  }
  return m.Build();
}

MeshPtr MeshBuilder::Sphere(float radius, int rings, int segments, const glm::vec4& color) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  const float around = glm::two_pi<float>() / static_cast<float>(segments);
  const float upward = glm::pi<float>() / static_cast<float>(rings);
  auto point = [&](int ring, int segment) {
    // Ring 0 is the bottom pole; with 4 rings, ring 1 sits at latitude -45 degrees.
    const float lat = -glm::half_pi<float>() + upward * static_cast<float>(ring);
    const float lon = around * static_cast<float>(segment);
    // The poles are returned exactly, because the cosine of a float half pi is not quite zero and
    // each segment would get a slightly different tip.
    if (ring == 0) return glm::vec3(0, -radius, 0);
    if (ring == rings) return glm::vec3(0, radius, 0);
    return OnCircle(radius * std::cos(lat), lon, radius * std::sin(lat));
  };
  FlatMesh m(color);
  for (int ring = 0; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = point(ring, s), b = point(ring + 1, s), c = point(ring + 1, s + 1),
                      d = point(ring, s + 1);
      // Next to a pole the band's quad collapses into a triangle.
      if (ring == 0) {
        // At the bottom pole a and d are the same point, so d is left out.
        m.Triangle(a, b, c);
      } else if (ring == rings - 1) {
        // At the top pole b and c coincide, so c is left out. With 4 rings and 8 segments the
        // poles take 16 triangles and the two middle bands 16 quads, 48 triangles in total.
        m.Triangle(a, b, d);
      } else {
        m.Quad(a, b, c, d);
      }
    }
  }
  return m.Build();
}

}  // namespace engine

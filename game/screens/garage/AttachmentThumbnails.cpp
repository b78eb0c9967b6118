#include "game/screens/garage/AttachmentThumbnails.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "game/data/DataManager.h"
#include "game/looks/DecorationModels.h"
#include "game/looks/PaintedPictures.h"

namespace game {

namespace {

constexpr std::string_view kFolder = "Decoration/thumbnail/";
// Drawn twice as large and averaged down, which smooths the edges.
constexpr int kSupersample = 2;
constexpr float kFill = 0.84f;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The model's name for a thumbnail: the master record that shows this thumbnail, else a model that has
// the thumbnail's own name.
std::string ModelFor(std::string_view thumbnailName) {
  const std::string wanted = Lower(thumbnailName);
  if (DataManager::HasInstance())
    if (const MasterAttachmentCollection* attachments = DataManager::Instance().MasterAttachmentCollection())
      for (const MasterAttachment& a : attachments->GetList())
        if (Lower(a.thumbnailName) == wanted) return a.assetName;
  for (std::string_view name : DecorationModels::kAssetNames)
    if (Lower(name) == wanted) return std::string(name);
  return std::string(thumbnailName);
}

float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

std::optional<engine::PixelImage> Render(std::string_view thumbnailName);

}  // namespace

void AttachmentThumbnails::Register() {
  PaintedPictures::Add(std::string(kFolder), [](std::string_view key) -> std::optional<engine::PixelImage> {
    return Render(key.substr(std::min(key.size(), kFolder.size())));
  });
}

namespace {

std::optional<engine::PixelImage> Render(std::string_view thumbnailName) {
  engine::MeshPtr mesh = DecorationModels::Build(ModelFor(thumbnailName));
  if (!mesh || mesh->triangleCount() == 0) return std::nullopt;

  // Seen from the front and a little to the side and above, the way it sits on the mower in the garage.
  const glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(180.0f + 32.0f), glm::vec3(0, 1, 0));
  const auto& vertices = mesh->vertices();
  const auto& colors = mesh->colors();
  std::vector<glm::vec3> seen(vertices.size());
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    seen[i] = glm::vec3(view * glm::vec4(vertices[i], 1.0f));
    lo = glm::min(lo, seen[i]);
    hi = glm::max(hi, seen[i]);
  }
  const int big = AttachmentThumbnails::SIZE * kSupersample;
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
  const float scale = kFill * static_cast<float>(big) / extent;
  const glm::vec2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  const auto toPixel = [&](const glm::vec3& p) {
    return glm::vec2((p.x - centre.x) * scale + big / 2.0f, (centre.y - p.y) * scale + big / 2.0f);
  };

  std::vector<float> depth(static_cast<std::size_t>(big) * big, std::numeric_limits<float>::max());
  std::vector<glm::vec4> colour(static_cast<std::size_t>(big) * big, glm::vec4(0.0f));
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.55f));
  const auto& tris = mesh->triangles();
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const std::uint32_t ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
    const glm::vec3 a = seen[ia], b = seen[ib], c = seen[ic];
    glm::vec3 normal = glm::cross(b - a, c - a);
    if (glm::length(normal) < 1e-9f) continue;
    normal = glm::normalize(normal);
    // Faces turned away still show through open shapes (a brim, a wing); they are lit from their front.
    if (normal.z > 0) normal = -normal;
    const float lit = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, light));
    const glm::vec4 base = colors.empty() ? glm::vec4(1.0f) : (colors[ia] + colors[ib] + colors[ic]) / 3.0f;
    const glm::vec4 shade(glm::vec3(base) * lit, 1.0f);
    const glm::vec2 pa = toPixel(a), pb = toPixel(b), pc = toPixel(c);
    const float area = Edge(pa, pb, pc);
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
    const int x1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
    const int y1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        const float wa = Edge(pb, pc, p) / area, wb = Edge(pc, pa, p) / area, wc = Edge(pa, pb, p) / area;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const std::size_t at = static_cast<std::size_t>(y) * big + x;
        if (z >= depth[at]) continue;
        depth[at] = z;
        colour[at] = shade;
      }
    }
  }

  constexpr int SIZE = AttachmentThumbnails::SIZE;
  engine::PixelImage image;
  image.width = image.height = SIZE;
  image.pixels.assign(static_cast<std::size_t>(SIZE) * SIZE * 4, 0);
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx) {
          const glm::vec4& c =
              colour[static_cast<std::size_t>(y * kSupersample + sy) * big + x * kSupersample + sx];
          sum += glm::vec4(glm::vec3(c) * c.w, c.w);
        }
      sum /= static_cast<float>(kSupersample * kSupersample);
      std::uint8_t* px = image.pixels.data() + (static_cast<std::size_t>(y) * SIZE + x) * 4;
      const glm::vec3 rgb = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
      for (int k = 0; k < 3; ++k)
        px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f));
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255.0f));
    }
  }
  return image;
}

}  // namespace

}  // namespace game

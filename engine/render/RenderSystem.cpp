#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenEffect.h"
#include "engine/render/StatsOverlay.h"

namespace engine {
namespace {
RenderSystem* current = nullptr;

const Material& DefaultMaterial() {
  static const Material material;
  return material;
}

// The six planes of a view-projection's frustum, pointing inwards, not normalised.
using Frustum = std::array<glm::vec4, 6>;

// glm indexes matrices by column first, so r0 to r3 gather the rows. A clip-space point is inside
// when x, y and z each lie between -w and w, so adding a row to r3 or subtracting it gives a plane
// that is not negative inside.
Frustum FrustumOf(const glm::mat4& m) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool SphereVisible(const Frustum& frustum, const glm::vec3& center, float radius) {
  for (const auto& p : frustum) {
    const glm::vec3 n(p);
    // The planes are not unit length, so the radius is scaled by the normal's length instead. With
    // a normal of length 2 and radius 3, the sphere is rejected once its plane value falls below
    // -6.
    if (glm::dot(n, center) + p.w < -radius * glm::length(n)) return false;
  }
  // A sphere near a frustum corner can get here while being outside; that costs an extra draw but
  // never hides something visible.
  return true;
}

// The same test against planes scaled to unit normals, for many spheres a frame.
std::array<glm::vec4, 6> NormalisedPlanes(const Frustum& frustum) {
  std::array<glm::vec4, 6> planes{};
  for (std::size_t i = 0; i < planes.size(); ++i) planes[i] = frustum[i] / glm::length(glm::vec3(frustum[i]));
  return planes;
}

bool SphereInside(const std::array<glm::vec4, 6>& planes, const glm::vec3& center, float radius) {
  for (const auto& p : planes) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

// The longest of a matrix's three axes: how much it can stretch a sphere.
float LongestAxis(const glm::mat4& m) {
  return std::sqrt(
      std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

bool OnLayer(std::uint32_t mask, int layer) {
  // The range is tested first because shifting by a negative count or by 32 and more is undefined.
  // A mask of 5 accepts layers 0 and 2.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}
}  // namespace

RenderSystem::RenderSystem(RenderBackend& backend)
    : backend_(backend), self_(std::make_shared<RenderSystem*>(this)), previous_(current) {
  current = this;
}

RenderSystem::~RenderSystem() {
  if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() {
  return current;
}

void RenderSystem::AttachTo(Engine& engine) {
  // Frames someone watches have a budget: long work cut into steps spreads over frames only once it
  // spends it (NextFrameIfBudgetSpent).
  if (backend_.showsFrames()) engine.SetWorkClock(&Engine::SteadySeconds);
  // The engine keeps its hooks for its whole life; the weak link lets this system go first.
  std::weak_ptr<RenderSystem*> link = self_;
  engine.AddHook(Engine::HookPhase::Render, [link] {
    if (auto self = link.lock()) (*self)->Render();
  });
}

void RenderSystem::AddOverlaySource(std::function<void(OverlayList&)> source) {
  overlaySources_.push_back(std::move(source));
}

void RenderSystem::Render() {
  const glm::ivec2 size = backend_.drawableSize();
  Screen::SetSize(size.x, size.y);
  frame_.size = glm::ivec2(Screen::width(), Screen::height());
  frame_.cameras.clear();
  frame_.items.clear();
  frame_.effects.clear();
  frame_.uploads.clear();
  BuildLighting();

  cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->instanceId() < b->instanceId();
  });
  passCameras_.clear();
  // Room for every camera's culled instances, so the draw items can point into the list as it fills.
  std::size_t instances = 0;
  for (const InstancedMeshRenderer* renderer : InstancedMeshRenderer::allRenderers())
    instances += renderer->instances().size();
  culled_.clear();
  culled_.reserve(instances * cameras_.size());
  for (Camera* camera : cameras_) BuildCamera(*camera);

  for (auto& source : overlaySources_) source(frame_.overlay);
  if (statsShown_) StatsOverlay::Draw(stats_, frame_.overlay);
  AttachUnderlays();
  backend_.Render(frame_);
  backend_.Present();
  stats_.Add(Engine::SteadySeconds(), backend_.drawCallsLastFrame());
  frame_.overlay.Clear();
}

OverlayList& RenderSystem::underlay(const Camera& camera) {
  for (auto& [owner, list] : underlays_)
    if (owner == &camera) return list;
  return underlays_.emplace_back(&camera, OverlayList()).second;
}

void RenderSystem::AttachUnderlays() {
  frame_.underlay.clear();
  for (std::size_t i = 0; i < frame_.cameras.size(); ++i) {
    CameraPass& pass = frame_.cameras[i];
    pass.firstUnderlay = static_cast<std::uint32_t>(frame_.underlay.size());
    for (const auto& [owner, list] : underlays_)
      if (owner == passCameras_[i])
        frame_.underlay.insert(frame_.underlay.end(), list.quads().begin(), list.quads().end());
    pass.underlayCount = static_cast<std::uint32_t>(frame_.underlay.size()) - pass.firstUnderlay;
  }
  // Lists filled this frame keep their storage for the next; a camera that got none (it may be gone)
  // is forgotten.
  std::erase_if(underlays_, [](const auto& entry) { return entry.second.empty(); });
  for (auto& entry : underlays_) entry.second.Clear();
}

void RenderSystem::BuildLighting() {
  const RenderSettings& settings = RenderSettings::Get();
  SceneLighting& l = frame_.lighting;
  const Light* sun = nullptr;
  // Starting below zero lets a light of intensity 0 still be picked, and the strict comparison
  // keeps the first of equals. Colour (1, 0.5, 0) at intensity 2 scores 2.
  float brightest = -1.0f;
  for (const Light* light : Light::allLights()) {
    const float b = light->intensity * std::max({light->color.x, light->color.y, light->color.z});
    if (b > brightest) {
      brightest = b;
      sun = light;
    }
  }
  l.lightDirection = sun ? sun->direction() : glm::vec3(0.0f, -1.0f, 0.0f);
  l.lightColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
  l.ambientSky = settings.ambientSkyColor * settings.ambientIntensity;
  l.ambientGround = settings.ambientGroundColor * settings.ambientIntensity;
  l.fog = settings.fog;
  l.fogColor = settings.fogColor;
  l.fogStart = settings.fogStartDistance;
  // Keeps the fog range from having zero or negative width: start 40 with end 30 gives an end of
  // about 40.001.
  l.fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 1e-3f);
  l.skyTop = settings.skyTopColor;
  l.skyHorizon = settings.skyHorizonColor;
  l.skyGround = settings.skyGroundColor;
}

void RenderSystem::BuildCamera(Camera& camera) {
  CameraPass pass;
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.projectionMatrix();
  pass.position = camera.transform().position();
  const glm::vec4 r = camera.pixelRect();
  pass.viewport = glm::ivec4(glm::round(r));
  if (pass.viewport.z <= 0 || pass.viewport.w <= 0) return;
  pass.clearFlags = camera.clearFlags;
  pass.backgroundColor = camera.backgroundColor;
  pass.farClipPlane = camera.farClipPlane;
  pass.firstItem = static_cast<std::uint32_t>(frame_.items.size());

  const Frustum frustum = FrustumOf(pass.projection * pass.view);
  const std::array<glm::vec4, 6> planes = NormalisedPlanes(frustum);
  for (MeshRenderer* renderer : MeshRenderer::allRenderers()) {
    const Mesh* mesh = renderer->mesh.get();
    if (mesh == nullptr || mesh->triangleCount() == 0) continue;
    if (!OnLayer(camera.cullingMask, renderer->gameObject()->layer())) continue;
    const glm::mat4 model = renderer->transform().localToWorldMatrix();
    const Bounds world = mesh->bounds().Transformed(model);
    if (!SphereVisible(frustum, world.center, glm::length(world.extents))) {
      if (!mesh->readable() && mesh->vertexCount() > 0 && !mesh->vertices().empty())
        frame_.uploads.push_back(mesh);
      continue;
    }
    const Material* material = renderer->material ? renderer->material.get() : &DefaultMaterial();
    DrawItem& item = frame_.items.emplace_back();
    item.mesh = mesh;
    item.material = material;
    item.model = model;
    item.queue = material->renderQueue();
    item.distance = glm::distance(world.center, pass.position);
  }
  // Instances out of view, or shrunk to nothing (a grass cell's cut tuft), are left out of the draw: the
  // vertex stage runs for every instance drawn, seen or not. A set drawn whole goes as it is, so the
  // backend keeps its buffer; a culled one is this frame's own list, with a version of its own.
  // A backend that shows no frames runs no vertex stage, so culling would only cost it time.
  const bool cullInstances = backend_.showsFrames();
  for (InstancedMeshRenderer* renderer : InstancedMeshRenderer::allRenderers()) {
    const Mesh* mesh = renderer->mesh.get();
    if (mesh == nullptr || mesh->triangleCount() == 0 || renderer->instanceCount() == 0) continue;
    if (!OnLayer(camera.cullingMask, renderer->gameObject()->layer())) continue;
    const glm::mat4 model = renderer->transform().localToWorldMatrix();
    const std::size_t first = culled_.size();
    const Bounds& local = mesh->bounds();
    const glm::vec4 localCenter(local.center, 1.0f);
    // The radius grows by at most the longest axis of each matrix (a bound, so nothing seen is lost).
    const float radius = glm::length(local.extents) * LongestAxis(model);
    for (const InstancedMeshRenderer::Instance& instance : renderer->instances()) {
      if (!cullInstances) break;
      const float scale = LongestAxis(instance.matrix);
      if (scale == 0.0f) continue;
      if (!SphereInside(planes, glm::vec3(model * (instance.matrix * localCenter)), radius * scale)) continue;
      culled_.push_back(instance);
    }
    const std::size_t kept = cullInstances ? culled_.size() - first : renderer->instances().size();
    if (kept == 0) continue;
    const Material* material = renderer->material ? renderer->material.get() : &DefaultMaterial();
    DrawItem& item = frame_.items.emplace_back();
    item.mesh = mesh;
    item.material = material;
    item.model = model;
    item.instanceSetId = renderer->instanceSetId();
    if (kept == renderer->instances().size()) {
      culled_.resize(first);
      item.instances = renderer->instances().data();
      item.instanceCount = renderer->instanceCount();
      item.instanceVersion = renderer->instanceVersion();
    } else {
      item.instances = culled_.data() + first;
      item.instanceCount = static_cast<int>(kept);
      item.instanceVersion = kCulledVersion | (++culledVersion_ & ~kCulledVersion);
    }
    item.queue = material->renderQueue();
    item.distance = glm::distance(glm::vec3(item.model[3]), pass.position);
  }

  pass.itemCount = static_cast<std::uint32_t>(frame_.items.size()) - pass.firstItem;

  // Opaque items nearest first, so what they hide fails the depth test before it is shaded (then by
  // material and mesh); blended ones farthest first so what is behind shows through.
  const auto begin = frame_.items.begin() + pass.firstItem;
  std::sort(begin, frame_.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material->transparent != b.material->transparent) return !a.material->transparent;
    if (a.material->transparent) return a.distance > b.distance;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });

  pass.firstEffect = static_cast<std::uint32_t>(frame_.effects.size());
  for (const auto& component : camera.gameObject()->components()) {
    auto* effect = dynamic_cast<ScreenEffect*>(component.get());
    if (effect == nullptr || !effect->isActiveAndEnabled()) continue;
    effect->OnRenderImage();
    const Material* material = effect->effectMaterial();
    if (material != nullptr && material->shader() != nullptr) frame_.effects.push_back(material);
  }
  pass.effectCount = static_cast<std::uint32_t>(frame_.effects.size()) - pass.firstEffect;
  frame_.cameras.push_back(pass);
  passCameras_.push_back(&camera);
}

}  // namespace engine

/*
 * Stores per-instance data under a version that every edit raises, so a stale GPU copy can be
 * recognised. OnEnable and OnDisable maintain the list behind allRenderers. The destructor queues
 * the bare id for TakeReleased, because a buffer uploaded under it can outlive this object.
 */
#include "engine/render/InstancedMeshRenderer.h"

namespace engine {
namespace {
LiveList<InstancedMeshRenderer>& LiveRenderers() {
  static LiveList<InstancedMeshRenderer> list;
  return list;
}
ReleasedIds& Released() {
  static ReleasedIds ids;
  return ids;
}
}  // namespace

InstancedMeshRenderer::InstancedMeshRenderer() : instanceSetId_(NextRenderResourceId()) {}

InstancedMeshRenderer::~InstancedMeshRenderer() {
  Released().Add(instanceSetId_);
}

void InstancedMeshRenderer::TakeReleased(std::vector<std::uint64_t>& out) {
  Released().TakeAll(out);
}

const std::vector<InstancedMeshRenderer*>& InstancedMeshRenderer::allRenderers() {
  return LiveRenderers().items();
}

void InstancedMeshRenderer::OnEnable() {
  LiveRenderers().Add(this, liveSlot_);
}
void InstancedMeshRenderer::OnDisable() {
  LiveRenderers().Remove(this, liveSlot_);
}

// Returns the new index, 0 for the first. It stays valid until ClearInstances or SetInstances, as
// nothing removes a single instance.
int InstancedMeshRenderer::AddInstance(const glm::mat4& matrix, const glm::vec4& color) {
  instances_.push_back({matrix, color});
  ++instanceVersion_;
  return static_cast<int>(instances_.size()) - 1;
}

// at() throws std::out_of_range for a bad index, a negative one included since it converts to a
// huge size_t; the version then stays as it was.
void InstancedMeshRenderer::SetInstance(int index, const glm::mat4& matrix, const glm::vec4& color) {
  instances_.at(static_cast<std::size_t>(index)) = {matrix, color};
  ++instanceVersion_;
}

void InstancedMeshRenderer::SetInstanceColor(int index, const glm::vec4& color) {
  instances_.at(static_cast<std::size_t>(index)).color = color;
  ++instanceVersion_;
}

void InstancedMeshRenderer::SetInstances(std::vector<Instance> instances) {
  instances_ = std::move(instances);
  ++instanceVersion_;
}

void InstancedMeshRenderer::ClearInstances() {
  instances_.clear();
  ++instanceVersion_;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// One mesh drawn many times in a single draw, each copy with its own matrix (relative to this object's
// transform) and colour: the thousands of grass cells of a course. The backend keeps the instance data
// on the GPU and uploads it again only when the version changes, so cutting a few cells per frame
// re-sends the buffer once, and an untouched field costs nothing.
class InstancedMeshRenderer : public Component {
 public:
  struct Instance {
    glm::mat4 matrix{1.0f};
    glm::vec4 color{1.0f};
  };

  InstancedMeshRenderer();
  ~InstancedMeshRenderer() override;

  MeshPtr mesh;
  MaterialPtr material;

  int instanceCount() const { return static_cast<int>(instances_.size()); }
  const std::vector<Instance>& instances() const { return instances_; }
  const Instance& GetInstance(int index) const { return instances_.at(static_cast<std::size_t>(index)); }
  int AddInstance(const glm::mat4& matrix, const glm::vec4& color = glm::vec4(1.0f));
  void SetInstance(int index, const glm::mat4& matrix, const glm::vec4& color);
  void SetInstanceColor(int index, const glm::vec4& color);
  void SetInstances(std::vector<Instance> instances);
  void ClearInstances();

  // Identifies the instance buffer to backends; the version changes with every edit.
  std::uint64_t instanceSetId() const { return instanceSetId_; }
  std::uint32_t instanceVersion() const { return instanceVersion_; }

  static const std::vector<InstancedMeshRenderer*>& allRenderers();
  static void TakeReleased(std::vector<std::uint64_t>& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<InstancedMeshRenderer>;
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);
  std::vector<Instance> instances_;
  std::uint64_t instanceSetId_;
  std::uint32_t instanceVersion_ = 1;
};

}  // namespace engine

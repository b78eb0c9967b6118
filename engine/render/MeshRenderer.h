#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Draws a shared mesh with a material at its object's transform. Without a material it is drawn lit and
// untinted; without a mesh it draws nothing.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}

  MeshPtr mesh;
  MaterialPtr material;

  static const std::vector<MeshRenderer*>& allRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<MeshRenderer>;
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine

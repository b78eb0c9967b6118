#pragma once

#include <string_view>

#include "engine/render/Mesh.h"

namespace game {

// The attachment models, one merged low-poly mesh each, built around the attachment point on top of the
// driver's head (y up, +z the mower's forward).
class DecorationModels {
 public:
  // Null for an asset name we have no model for.
  static engine::MeshPtr Build(std::string_view assetName);
  static const std::string_view kAssetNames[14];
};

}  // namespace game

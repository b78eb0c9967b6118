#pragma once

#include <string>
#include <string_view>

namespace engine {

// Layers by name. The engine knows "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2),
// "Water" (4) and "UI" (5); the game names the rest with Define.
class Layers {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void Define(int layer, std::string name);  // 0..31
};

}  // namespace engine

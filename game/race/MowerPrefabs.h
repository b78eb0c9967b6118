#pragma once

namespace game {

// Registers the mower assets we build in code: "Machines/LawnMower", "Machines/Bodys/BodyType_1", the
// ghost "Machines/ReplayMower" with its material "Machines/ReplayBody", and every attachment model under
// "Decoration/". Safe to call again.
class MowerPrefabs {
 public:
  static void RegisterAll();
};

}  // namespace game

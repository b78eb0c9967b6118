#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Mounts the model of a master attachment record on a mower.
class AttachmentFactory {
 public:
  // The model "Decoration/<assetName>" under `attachRoot` at its origin, or null (and a debug line) for an
  // id with no master record.
  static engine::GameObject* Load(engine::GameObject* attachRoot, int masterAttachmentId);
};

}  // namespace game

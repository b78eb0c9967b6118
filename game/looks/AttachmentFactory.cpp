/*
 * Looks up a master attachment by id, instantiates its decoration model under the given root and
 * resets the model's local pose. A missing collection is handled like a missing record, and a
 * failed instantiation also returns null, so callers must check the result.
 */
#include "game/looks/AttachmentFactory.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"

namespace game {

engine::GameObject* AttachmentFactory::Load(engine::GameObject* attachRoot, int masterAttachmentId) {
  const MasterAttachmentCollection* collection = DataManager::Instance().MasterAttachmentCollection();
  const MasterAttachment* record = collection ? collection->Get(masterAttachmentId) : nullptr;
  if (record == nullptr) {
    engine::Debug::Log("attachment not found : {}", masterAttachmentId);
    return nullptr;
  }
  engine::GameObject* model =
      engine::Resources::Instantiate(fmt::format("Decoration/{}", record->assetName), attachRoot);
  if (model == nullptr) return nullptr;
  model->transform().setLocalPosition(glm::vec3(0.0f));
  // The glm constructor takes w first, so this is the identity rotation.
  model->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return model;
}

}  // namespace game

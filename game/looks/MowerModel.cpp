/*
 * Gives access to the body's box, shaking part and attachment, treating each reference as one that
 * may be empty.
 */
#include "game/looks/MowerModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/looks/AttachmentFactory.h"
#include "game/looks/BoxCollider.h"
#include "game/looks/Vibrate.h"

namespace game {

void MowerModel::Awake() {
  // A box assigned beforehand wins over the one found on the object.
  if (!boxCollider) boxCollider = gameObject()->GetComponent<BoxCollider>();
}

glm::vec3 MowerModel::GetBoundsSize() const {
  const BoxCollider* box = boxCollider.get();
  return box ? box->bounds().size() : glm::vec3(0.0f);
}

void MowerModel::EnableVibrate(bool isEnable) {
  if (Vibrate* v = vibrate.get()) v->setEnabled(isEnable);
}

void MowerModel::AddDecoration(const std::string&) {
  if (engine::GameObject* old = decoration.get()) engine::Destroy(old);
  decoration.reset();
}

void MowerModel::Attach(int masterAttachmentId) {
  if (engine::GameObject* old = attachment.get()) engine::Destroy(old);
  // Cleared before the root is checked, so without a root the model ends up with no attachment
  // rather than a reference to the old one.
  attachment.reset();
  if (engine::GameObject* root = attachmentRoot.get())
    attachment = AttachmentFactory::Load(root, masterAttachmentId);
}

}  // namespace game

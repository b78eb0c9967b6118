#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"
#include "game/data/MasterAttachment.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CustomButton;
class UIText;

// One entry of the dressing room: an attachment's thumbnail, name and, while it is not owned, its
// price tag; or the fixed take-off entry, which has no attachment.
class AttachItem : public engine::Component, public engine::ILayoutBindable {
 public:
  CustomButton* button = nullptr;
  engine::Image* icon = nullptr;
  UIText* nameText = nullptr;
  engine::GameObject* purcahseRoot = nullptr;
  UIText* priceText = nullptr;
  // The frame round the entry that is fitted now; not every layout has one.
  engine::GameObject* fittedMark = nullptr;
  std::function<void(int)> onPush;
  const MasterAttachment* master = nullptr;

  void Bind(engine::LayoutBinder& binder) override;

  void Init(const std::string& name, const MasterAttachment* master, std::function<void(int)> onPush);
  void InitWearOut(std::function<void(int)> onPush);
  // Only the entry of `attachmentId` reacts: an owned one hides its price tag, one on sale shows it.
  void UpdatePurchase(int attachmentId);
  // Marks the entry when its attachment (0: none, the take-off entry) is the one fitted.
  void UpdateFitted(int currentAttachmentId);
  int AttachmentId() const { return master != nullptr ? master->id : 0; }

 private:
  void OnPush();
};

}  // namespace game

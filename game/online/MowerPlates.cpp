#include "game/online/MowerPlates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "game/core/PlateLabel.h"
#include "game/mower/LawnMower.h"

namespace game {

void MowerPlates::Awake() {
  engine::GameObject* ui = engine::FindGameObject("RootUI");
  LawnMower* mower = gameObject()->GetComponent<LawnMower>();
  if (ui == nullptr || mower == nullptr) return;
  engine::GameObject* root = engine::GameObject::Create("OpponentPlates", ui);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = PLATE_SORT_ORDER;
  root_ = root;
  // The opponent's plate is warm red, the ghost's is blue: the two are never mistaken.
  nameLabel_ = MakePlateLabel(root, "NameText", 34.0f, {0.72f, 0.20f, 0.16f, 0.8f});
  messageLabel_ = MakePlateLabel(root, "MessageText", 30.0f, {1.0f, 1.0f, 1.0f, 0.9f});
  messageLabel_->color = glm::vec4(0.15f, 0.15f, 0.2f, 1.0f);
  mower->namePlate = nameLabel_->gameObject()->transform().parent()->gameObject();
  mower->messagePlate = messageLabel_->gameObject()->transform().parent()->gameObject();
}

void MowerPlates::LateUpdate() {
  if (LawnMower* mower = gameObject()->GetComponent<LawnMower>()) Place(*mower);
}

void MowerPlates::OnDisable() {
  if (engine::GameObject* root = root_.get()) root->SetActive(false);
}

void MowerPlates::OnDestroy() {
  if (engine::GameObject* root = root_.get()) engine::Destroy(root);
}

void MowerPlates::Place(LawnMower& mower) {
  engine::GameObject* root = root_.get();
  if (root == nullptr) return;
  if (nameLabel_->text() != mower.playerName) nameLabel_->setText(mower.playerName);
  if (messageLabel_->text() != mower.message) messageLabel_->setText(mower.message);
  engine::Camera* camera = engine::Camera::main();
  engine::UIRoot* ui = engine::UIRoot::Find();
  const bool visible = camera != nullptr && ui != nullptr && gameObject()->activeInHierarchy();
  root->SetActive(visible);
  if (!visible) return;
  const glm::vec3 base = transform().position();
  const glm::vec3 screen = camera->WorldToScreenPoint(base + glm::vec3(0.0f, NAME_HEIGHT, 0.0f));
  const float scale = ui->scaleFactor();
  // UI units from the top left; the message sits on top of the name plate, never over it.
  const glm::vec2 at{screen.x / scale, (static_cast<float>(ui->screenSize().y) - screen.y) / scale};
  auto place = [&](engine::Text* label, glm::vec2 position, bool shown) {
    engine::GameObject* plate = label->gameObject()->transform().parent()->gameObject();
    plate->SetActive(shown && !label->text().empty());
    auto* rect = plate->GetComponent<engine::RectTransform>();
    rect->anchoredPosition = screen.z > 0.0f ? position : glm::vec2(-10000.0f, -10000.0f);
    rect->sizeDelta.x = label->preferredWidth() + 40.0f;
  };
  auto* nameRect =
      nameLabel_->gameObject()->transform().parent()->gameObject()->GetComponent<engine::RectTransform>();
  auto* messageRect =
      messageLabel_->gameObject()->transform().parent()->gameObject()->GetComponent<engine::RectTransform>();
  const float lift =
      mower.nameShown() ? (nameRect->sizeDelta.y + messageRect->sizeDelta.y) * 0.5f + PLATE_GAP : 0.0f;
  place(nameLabel_, at, mower.nameShown());
  place(messageLabel_, at - glm::vec2(0.0f, lift), mower.messageShown());
}

}  // namespace game

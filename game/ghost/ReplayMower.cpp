#include "game/ghost/ReplayMower.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "game/core/PlateLabel.h"
#include "game/looks/MowerModel.h"

namespace game {

namespace {

// Below the race screen, so the HUD always stays readable over a ghost driving underneath it.
constexpr int PLATE_SORT_ORDER = 990;
constexpr float NAME_HEIGHT = 1.45f;
constexpr float MESSAGE_HEIGHT = 2.0f;

}  // namespace

void ReplayMower::Awake() {
  // An assigned body is kept; otherwise a child named "Body" is used, or made, so CreateModel has
  // a parent for the model.
  if (!body) {
    engine::Transform* b = transform().Find("Body");
    body = b ? b->gameObject() : engine::GameObject::Create("Body", gameObject());
  }
}

void ReplayMower::OnDestroy() {
  if (engine::GameObject* root = labelRoot_.get()) engine::Destroy(root);
}

void ReplayMower::CreateModel(const std::string&) {
  if (mowerModel) return;
  engine::GameObject* model = engine::Resources::Instantiate(BODY_ASSET, body.get());
  if (model == nullptr) return;
  mowerModel = model->GetComponent<MowerModel>();
  // Every part of the body is drawn through the ghost material, so the whole mower reads as one pale
  // shape; the parts keep a hint of their colours so the ghost is still recognisably a mower.
  const auto& material = GhostMaterial();
  std::vector<engine::MeshRenderer*> renderers;
  model->GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    r->material = material;
    if (!r->mesh) continue;
    auto pale = std::make_shared<engine::Mesh>();
    pale->setVertices(r->mesh->vertices());
    pale->setNormals(r->mesh->normals());
    std::vector<glm::vec4> colors = r->mesh->colors();
    for (glm::vec4& c : colors) c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), 0.55f), 1.0f);
    pale->setColors(std::move(colors));
    pale->setTriangles(r->mesh->triangles());
    pale->RecalculateBounds();
    r->mesh = std::move(pale);
  }
}

const std::shared_ptr<engine::Material>& ReplayMower::GhostMaterial() {
  if (!material_) {
    const auto shared = engine::Resources::Load<engine::Material>(MATERIAL_ASSET);
    material_ = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>();
    baseAlpha_ = material_->color.w;
    material_->color.w = baseAlpha_ * opacity_;
  }
  return material_;
}

void ReplayMower::FadeNear(float distance) {
  const float t = glm::clamp((distance - NEAR_DISTANCE) / (CLEAR_DISTANCE - NEAR_DISTANCE), 0.0f, 1.0f);
  opacity_ = glm::mix(NEAR_OPACITY, 1.0f, t * t * (3.0f - 2.0f * t));
  if (material_) material_->color.w = baseAlpha_ * opacity_;
}

void ReplayMower::AddDecoration(const std::string& name) {
  if (MowerModel* model = mowerModel.get()) model->AddDecoration(name);
}

void ReplayMower::Attach(int masterAttachmentId) {
  MowerModel* model = mowerModel.get();
  if (model == nullptr) return;
  model->Attach(masterAttachmentId);
  if (engine::GameObject* attachment = model->attachment.get()) {
    std::vector<engine::MeshRenderer*> renderers;
    attachment->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) r->material = GhostMaterial();
  }
}

void ReplayMower::SetName(const std::string& name) {
  name_ = name;
  nameShown_ = true;
  EnsureLabels();
  if (nameLabel_ != nullptr) {
    nameLabel_->setText(name);
    nameLabel_->gameObject()->transform().parent()->gameObject()->SetActive(!name.empty());
  }
}

void ReplayMower::ShowMessage(const std::string& message) {
  if (!isShowMessage) return;
  message_ = message;
  messageShown_ = true;
  // The plate widens with the text: a size of 10 gives 10 * 0.54 + 1 = 6.4.
  plateScale_ = glm::vec3(static_cast<float>(message.size()) * 0.54f + 1.0f, 1.0f, 1.0f);
  EnsureLabels();
  if (messageLabel_ != nullptr) {
    messageLabel_->setText(message);
    messageLabel_->gameObject()->transform().parent()->gameObject()->SetActive(!message.empty());
  }
}

void ReplayMower::HideMessage() {
  messageShown_ = false;
  if (messageLabel_ != nullptr)
    messageLabel_->gameObject()->transform().parent()->gameObject()->SetActive(false);
}

void ReplayMower::PlayEffect(int status) {
  // The first matching bit wins: 2 for brown dust, then 4 for white dust, then 8 for the boost. A
  // status of 6 therefore gives brown dust, and 12 gives white dust without starting the boost.
  if ((status & 2) != 0) {
    dustColor = BROWN;
    PlayDust();
  } else if ((status & 4) != 0) {
    dustColor = WHITE;
    PlayDust();
  } else if ((status & 8) != 0) {
    if (boostEffect && !boostEffect->IsPlaying()) boostEffect->Play();
  } else {
    for (auto* dust : {dustEffect0.get(), dustEffect1.get()})
      if (dust != nullptr && dust->IsPlaying()) dust->Stop();
    dustColor = WHITE;
  }
}

void ReplayMower::PlayDust() {
  // Emitter 0 stands for both: its colour decides whether a change is due, and emitter 1 is then
  // set along with it.
  if (dustEffect0 && dustEffect0->GetStartColor() != dustColor) {
    dustEffect0->SetStartColor(dustColor);
    if (dustEffect1) dustEffect1->SetStartColor(dustColor);
  }
  for (auto* dust : {dustEffect0.get(), dustEffect1.get()})
    if (dust != nullptr && !dust->IsPlaying()) dust->Play();
}

void ReplayMower::EnsureLabels() {
  if (labelRoot_) return;
  engine::GameObject* ui = engine::FindGameObject("RootUI");
  if (ui == nullptr) return;
  engine::GameObject* root = engine::GameObject::Create("GhostPlates", ui);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = PLATE_SORT_ORDER;
  labelRoot_ = root;
  nameLabel_ = MakePlateLabel(root, "NameText", 34.0f, {0.10f, 0.35f, 0.60f, 0.75f});
  messageLabel_ = MakePlateLabel(root, "MessageText", 30.0f, {1.0f, 1.0f, 1.0f, 0.9f});
  messageLabel_->color = glm::vec4(0.15f, 0.15f, 0.2f, 1.0f);
}

void ReplayMower::LateUpdate() {
  PlaceLabels();
}

// A hidden ghost takes its plates with it; the next LateUpdate of a shown one brings them back.
void ReplayMower::OnDisable() {
  if (engine::GameObject* root = labelRoot_.get()) root->SetActive(false);
}

void ReplayMower::PlaceLabels() {
  engine::GameObject* root = labelRoot_.get();
  if (root == nullptr) return;
  engine::Camera* camera = engine::Camera::main();
  engine::UIRoot* ui = engine::UIRoot::Find();
  const bool visible = camera != nullptr && ui != nullptr && gameObject()->activeInHierarchy();
  root->SetActive(visible);
  if (!visible) return;
  const glm::vec3 base = transform().position();
  auto place = [&](engine::Text* label, float height) {
    engine::GameObject* plate = label->gameObject()->transform().parent()->gameObject();
    const glm::vec3 screen = camera->WorldToScreenPoint(base + glm::vec3(0.0f, height, 0.0f));
    auto* rect = plate->GetComponent<engine::RectTransform>();
    // A point behind the camera has no usable screen position. The plate is moved far off screen
    // instead of being deactivated, because its active flag already says whether it has text.
    if (screen.z <= 0.0f) {
      rect->anchoredPosition = {-10000.0f, -10000.0f};
      return;
    }
    const float scale = ui->scaleFactor();
    // Screen pixels become canvas units, with y flipped to count from the bottom. On a screen 1080
    // high with a scale of 2, the point (600, 300) lands at (300, 390).
    rect->anchoredPosition = {screen.x / scale, (static_cast<float>(ui->screenSize().y) - screen.y) / scale};
    const float width = label->preferredWidth() + 40.0f;
    rect->sizeDelta.x = width;
  };
  if (nameLabel_ != nullptr) place(nameLabel_, NAME_HEIGHT);
  if (messageLabel_ != nullptr) place(messageLabel_, MESSAGE_HEIGHT);
}

}  // namespace game

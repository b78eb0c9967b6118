#include "game/services/ShareNoticeView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "game/core/GameIcons.h"

namespace game {

ShareNoticeView* ShareNoticeView::Current() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  // A notice already asked to go may still be found; reusing it would lose the new message with
  // it.
  for (ShareNoticeView* view : engine::FindObjectsOfType<ShareNoticeView>())
    if (!view->destroyRequested()) return view;
  return nullptr;
}

ShareNoticeView* ShareNoticeView::Show(const std::string& message) {
  if (ShareNoticeView* open = Current()) {
    open->Restart(message);
    return open;
  }
  engine::GameObject* root = engine::FindGameObject("RootUI");
  if (root == nullptr) return nullptr;
  engine::GameObject* object = engine::GameObject::Create("shareNoticeView", root);
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>()->sortingOrder = SORT_ORDER;
  // Lets touches through to the screen below.
  object->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  auto* view = object->AddComponent<ShareNoticeView>();
  view->Build();
  view->Restart(message);
  return view;
}

const std::string& ShareNoticeView::message() const {
  return text_->text();
}

void ShareNoticeView::Build() {
  engine::GameObject* pill = engine::GameObject::Create("Pill", gameObject());
  auto* rt = pill->AddComponent<engine::RectTransform>();
  // Anchor and pivot are the same point, so the offset of 60 is the gap to the parent's edge.
  rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rt->pivot = {0.5f, 1.0f};
  rt->anchoredPosition = {0, -60};
  rt->sizeDelta = {1640, 130};
  auto* bg = pill->AddComponent<engine::Image>();
  // The radius is half the height of 130, which makes the ends fully round.
  bg->sprite = engine::Shapes::RoundedRect(65);
  bg->type = engine::Image::Type::Sliced;
  bg->color = {0.10f, 0.20f, 0.09f, 0.92f};
  bg->raycastTarget = false;

  engine::GameObject* icon = engine::GameObject::Create("Icon", pill);
  auto* irt = icon->AddComponent<engine::RectTransform>();
  irt->SetAnchors({0, 0.5f}, {0, 0.5f});
  irt->anchoredPosition = {80, 0};
  irt->sizeDelta = {72, 72};
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = GameIcons::Get("check");
  image->color = {0.55f, 0.86f, 0.38f, 1};
  image->raycastTarget = false;

  engine::GameObject* label = engine::GameObject::Create("Message", pill);
  auto* lrt = label->AddComponent<engine::RectTransform>();
  lrt->Stretch();
  lrt->sizeDelta = {-200, -20};
  lrt->anchoredPosition = {50, 0};
  text_ = label->AddComponent<engine::Text>();
  text_->fontSize = 40;
  // The message is shown literally, even if it contains markup.
  text_->richText = false;
  text_->alignment = engine::Text::Anchor::MiddleLeft;
  text_->color = {1, 1, 1, 1};
}

// Needs Build to have run, because it writes to `text_`.
void ShareNoticeView::Restart(const std::string& message) {
  text_->setText(message);
  age_ = 0.0f;
  gameObject()->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
}

// The smaller of two ramps wins: at age 0.125 the fade-in gives 0.5, and at 2.875 the fade-out
// gives 0.5. Unscaled time keeps the notice running while game time is slowed or stopped.
void ShareNoticeView::Update() {
  age_ += engine::Time::unscaledDeltaTime();
  const float in = std::clamp(age_ / FADE_SECONDS, 0.0f, 1.0f);
  const float out = std::clamp((SHOW_SECONDS - age_) / FADE_SECONDS, 0.0f, 1.0f);
  gameObject()->GetComponent<engine::CanvasGroup>()->alpha = std::min(in, out);
  if (age_ >= SHOW_SECONDS) engine::Destroy(gameObject());
}

}  // namespace game

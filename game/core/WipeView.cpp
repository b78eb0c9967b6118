/*
 * Runs the closing iris and reports its end once. Init stores the callback and resets the radius,
 * StartWipeAnimation lets Update work, and Update shrinks the circle until the radius is below
 * zero.
 */
#include "game/core/WipeView.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/WipeEffect.h"

namespace game {

void WipeView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.RequireIn<engine::CanvasGroup>(gameObject(), "", "CanvasGroup");
  wipeEffect = b.Require<WipeEffect>("Wipe", "WipeEffect");
}

void WipeView::Awake() {
  SetSortOrder(UIViewSortOrder::RACE_WIPE);
  wipeEffect->radius = 2;
}

void WipeView::Init(engine::Camera* cam, engine::GameObject* target, std::function<void()> callback) {
  ready = false;
  canvasGroup->alpha = 0;
  onFinish = std::move(callback);
  wipeEffect->Init(cam, target, 2);
}

void WipeView::StartWipeAnimation() {
  ready = true;
  canvasGroup->alpha = 0;
}

void WipeView::Update() {
  if (!ready) return;
  float dt = engine::Time::deltaTime();
  if (wipeEffect->radius >= 0) {
    // Alpha gains 1 per second and the radius loses 1, so the fade-in takes one second and closing
    // from 2 takes two.
    canvasGroup->alpha += dt;
    wipeEffect->radius -= dt;
    wipeEffect->UpdateMaterial();
  } else if (!isFinish && onFinish) {
    // Set before the call, and a copy is called, so the callback may replace onFinish while it
    // runs.
    isFinish = true;
    auto callback = onFinish;
    callback();
  }
}

}  // namespace game

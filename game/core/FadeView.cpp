#include "game/core/FadeView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void FadeView::Bind(engine::LayoutBinder& b) {
  fadeBg = b.Require<engine::Image>("FadeBg", "Image");
}

void FadeView::Awake() {
  SetSortOrder(UIViewSortOrder::FADE_LAYER);
}

void FadeView::Apply(float alpha) {
  // A zero-length fade divides by zero; whatever comes out, the cover is at one of its ends.
  if (!(alpha == alpha)) alpha = 1.0f;
  fadeBg->color = {black.x, black.y, black.z, std::clamp(alpha, 0.0f, 1.0f)};
}

engine::Sequence FadeView::FadeOut(float time) {
  Show();
  float alpha = 0.0f;
  Apply(alpha);
  while (alpha < 1.0f) {
    // Over 0.2 s, a 0.05 s frame adds 0.25, so the cover is full after about four steps.
    alpha += engine::Time::deltaTime() / time;
    Apply(alpha);
    co_await engine::NextFrame();
  }
  Apply(1.0f);
}

engine::Sequence FadeView::FadeIn(float time) {
  Show();
  float alpha = 1.0f;
  Apply(alpha);
  while (alpha > 0.0f) {
    alpha -= engine::Time::deltaTime() / time;
    Apply(alpha);
    co_await engine::NextFrame();
  }
  // Apply takes only the colour part of `black`; assigning it whole also brings in its own alpha,
  // 0 by default.
  fadeBg->color = black;
  Hide();
}

}  // namespace game

#include "game/core/BackgroundView.h"

#include "engine/ui/Image.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void BackgroundView::Bind(engine::LayoutBinder& b) { bg = b.Require<engine::Image>("Bg", "Image"); }

void BackgroundView::Init(engine::SpritePtr sprite) {
  camera = nullptr;
  SetSortOrder(UIViewSortOrder::BG_LAYER);
  bg->sprite = std::move(sprite);
  bg->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void BackgroundView::Init(engine::Camera* cam, engine::SpritePtr sprite) {
  camera = cam;
  bg->sprite = std::move(sprite);
  bg->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace game

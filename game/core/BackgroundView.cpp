#include "game/core/BackgroundView.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void BackgroundView::Bind(engine::LayoutBinder& b) {
  bg = b.Require<engine::Image>("Bg", "Image");
}

void BackgroundView::Init(engine::SpritePtr sprite) {
  camera = nullptr;
  if (engine::Canvas* c = canvas()) c->worldCamera = nullptr;
  SetSortOrder(UIViewSortOrder::BG_LAYER);
  bg->sprite = std::move(sprite);
  bg->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void BackgroundView::Init(engine::Camera* cam, engine::SpritePtr sprite) {
  camera = cam;
  // Drawn inside the camera's picture before its 3D objects, so the world stands in front of it.
  if (engine::Canvas* c = canvas()) c->worldCamera = cam;
  bg->sprite = std::move(sprite);
  bg->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace game

#include "game/screens/home/ModelView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/Swipe.h"
#include "game/core/UIViewSortOrder.h"
#include "game/mower/LawnMower.h"

namespace game {

void ModelView::Bind(engine::LayoutBinder& b) {
  modelRoot = b.Object("ModelRoot");
  swipe = b.Require<Swipe>("SwipeArea", "Swipe");
}

void ModelView::Init(engine::Camera* camera, engine::GameObject* model) {
  canvasComponent = canvas();
  // The view sits with the 3D world: its canvas is drawn inside the camera's picture, not over it.
  if (canvasComponent != nullptr) canvasComponent->worldCamera = camera;
  if (model != nullptr && modelRoot != nullptr) model->transform().SetParent(&modelRoot->transform(), true);
  if (camera != nullptr) {
    engine::Transform& t = camera->transform();
    t.setPosition({0.0f, 2.0f, -4.0f});
    t.setEulerAngles({18.0f, 0.0f, 0.0f});
    camera->fieldOfView = 45.0f;
    camera->nearClipPlane = 0.1f;
  }
  LawnMower* found = model != nullptr ? model->GetComponentInChildren<LawnMower>(true) : nullptr;
  mower = found;
  rotationTarget = nullptr;
  if (found != nullptr && found->bodyTransform) {
    rotationTarget = found->bodyTransform;
    // Facing the camera.
    found->bodyTransform->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    angleY = 180.0f;
  }
}

void ModelView::Update() {
  engine::GameObject* target = rotationTarget.get();
  if (target == nullptr) return;
  engine::Transform& t = target->transform();
  if (swipe != nullptr && swipe->isSwipe()) {
    t.setEulerAngles({0.0f, angleY - swipe->angle(), 0.0f});
  } else {
    t.Rotate({0.0f, IDLE_DEGREES_PER_FRAME, 0.0f});
    angleY = t.eulerAngles().y;
  }
}

}  // namespace game

#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NullUIRenderer.h"
#include "engine/ui/UIRoot.h"

namespace mowrace::test {

// A headless engine with "RootUI" (UI root and event system), a null renderer and an input queue that
// the tests fill with the pointer events a player's finger or mouse makes.
struct UITestWorld {
  static constexpr float kDt = 1.0f / 60.0f;

  engine::Engine engine;
  engine::InputSystem input;
  engine::NullUIRenderer renderer;
  engine::UIRoot* root = nullptr;
  engine::EventSystem* events = nullptr;

  UITestWorld() {
    input.AttachTo(engine);
    engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
    root = rootObject->AddComponent<engine::UIRoot>();
    root->SetScreenSize({1920, 1080});
    root->SetRenderer(&renderer);
    events = rootObject->AddComponent<engine::EventSystem>();
  }
  ~UITestWorld() { engine::UIRenderer::SetCurrent(nullptr); }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine.Frame(kDt);
  }
  void FrameSeconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
  }

  // Window position with the origin top-left, as the UI measures; the input layer's origin is bottom-left.
  engine::InputEvent Pointer(engine::InputEvent::Type type, std::int64_t id, glm::vec2 topLeftPos) {
    glm::vec2 p(topLeftPos.x, static_cast<float>(root->screenSize().y) - topLeftPos.y);
    return id == engine::kMousePointerId ? engine::InputEvent::Pointer(type, id, p)
                                         : engine::InputEvent::Touch(type, id, p);
  }
  // A tap: down and up at the same spot, delivered over one frame.
  void Tap(glm::vec2 at, std::int64_t id = engine::kMousePointerId) {
    input.Enqueue(Pointer(engine::InputEvent::Type::PointerDown, id, at));
    input.Enqueue(Pointer(engine::InputEvent::Type::PointerUp, id, at));
    Frame();
  }
  // The centre of an element in window pixels, after laying out.
  glm::vec2 CenterOf(engine::GameObject* object);
};

}  // namespace mowrace::test

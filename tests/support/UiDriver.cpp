#include "tests/support/UiDriver.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/app/GameRuntime.h"
#include "game/core/UIViewManager.h"

namespace mowrace::test {

UiDriver::UiDriver(game::GameRuntime& runtime) : runtime_(runtime), events_(engine::EventSystem::Find()) {
  events_->readInputLayer = false;
}

void UiDriver::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime_.Frame(kFrame);
}

bool UiDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    runtime_.Frame(kFrame);
  }
  return done();
}

game::UIView* UiDriver::View(std::string_view view) const {
  return game::UIViewManager::Instance().GetView(view);
}

engine::GameObject* UiDriver::Find(std::string_view view, std::string_view path) const {
  game::UIView* v = View(view);
  if (v == nullptr || !v->gameObject()->activeInHierarchy()) return nullptr;
  engine::Transform* t = path.empty() ? &v->transform() : v->transform().Find(path);
  if (t == nullptr || !t->gameObject()->activeInHierarchy()) return nullptr;
  return t->gameObject();
}

bool UiDriver::Ready(std::string_view view, std::string_view path) const {
  engine::GameObject* o = Find(view, path);
  if (o == nullptr) return false;
  if (auto* s = o->GetComponent<engine::Selectable>()) return s->IsInteractable();
  return true;
}

engine::PixelRect UiDriver::RectOf(std::string_view view, std::string_view path) const {
  engine::GameObject* o = Find(view, path);
  if (o == nullptr) return {};
  return o->GetComponent<engine::RectTransform>()->screenRect();
}

void UiDriver::Tap(float x, float y) {
  events_->PointerDown(engine::EventSystem::kMousePointerId, {x, y});
  Frames(1);
  events_->PointerUp(engine::EventSystem::kMousePointerId, {x, y});
  Frames(1);
}

bool UiDriver::Click(std::string_view view, std::string_view path) {
  if (!Ready(view, path)) return false;
  const engine::PixelRect r = RectOf(view, path);
  Tap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

bool UiDriver::ClickWhenReady(std::string_view view, std::string_view path, int maxFrames) {
  if (!RunUntil([&] { return Ready(view, path); }, maxFrames)) return false;
  // A control that has just appeared may still be popping in; let it settle where it is drawn.
  Frames(30);
  return Click(view, path);
}

void UiDriver::Type(const std::string& utf8) {
  events_->TextInput(utf8);
  Frames(1);
}

void UiDriver::Key(engine::KeyCode key) {
  runtime_.input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, key));
  runtime_.input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, key));
  Frames(1);
}

}  // namespace mowrace::test

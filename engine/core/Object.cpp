/*
 * Gives each object its own id and a life record shared with weak handles, and forwards the first
 * destruction request to the current engine.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

void Destroy(Object* object) {
  if (object == nullptr || !object->alive() || object->destroyRequested()) return;
  Engine::Current().RequestDestroy(object);
}

}  // namespace engine

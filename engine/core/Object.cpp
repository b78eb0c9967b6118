#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : lifeBlock_(new ObjectLife), life_(lifeBlock_), instanceId_(nextInstanceId++) {}

Object::~Object() {
  lifeBlock_->alive = false;
}

void Destroy(Object* object) {
  if (object == nullptr || !object->alive() || object->destroyRequested()) return;
  Engine::Current().RequestDestroy(object);
}

}  // namespace engine

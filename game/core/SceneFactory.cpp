#include "game/core/SceneFactory.h"

#include <map>

namespace game {

namespace {
std::map<SceneType, SceneFactory::Maker>& Makers() {
  static std::map<SceneType, SceneFactory::Maker> makers;
  return makers;
}
}  // namespace

void SceneFactory::Register(SceneType type, Maker maker) {
  Makers()[type] = std::move(maker);
}

std::shared_ptr<BaseScene> SceneFactory::Create(SceneType type) {
  auto it = Makers().find(type);
  if (it == Makers().end() || !it->second) return nullptr;
  return it->second();
}

bool SceneFactory::Has(SceneType type) {
  auto it = Makers().find(type);
  return it != Makers().end() && it->second;
}

void SceneFactory::Clear() {
  Makers().clear();
}

}  // namespace game

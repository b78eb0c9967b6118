#pragma once

#include "engine/core/GameObject.h"

namespace engine {

template <typename I>
I* FindEventHandler(GameObject* object, GameObject** owner) {
  for (GameObject* go = object; go != nullptr;
       go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr) {
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<I*>(c.get())) {
        if (owner != nullptr) *owner = go;
        return handler;
      }
    }
  }
  if (owner != nullptr) *owner = nullptr;
  return nullptr;
}

}  // namespace engine

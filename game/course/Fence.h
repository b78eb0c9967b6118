#pragma once

#include "game/course/FieldObject.h"

namespace game {

// An obstacle cell. Always active; cutting it does nothing.
class Fence : public FieldObject {
 public:
  bool IsActive() const override { return true; }
};

}  // namespace game

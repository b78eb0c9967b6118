#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class Stage;

// One patch of a course: grass, boost grass, energy grass or a fence. The mower never asks for the
// class; it reads the object's layer and then only uses these four operations.
class FieldObject : public engine::Component {
 public:
  int tileX = 0;
  int tileY = 0;

  virtual void Init() {}
  virtual void Cut() {}
  virtual bool IsActive() const { return false; }
  virtual std::string GetName() const { return "FieldObject"; }

  // The cell under the object's current position: floor of world x and z.
  void CalculateIndex();

 protected:
  void OnDestroy() override;

 private:
  friend class Stage;
  // The stage whose grid points at this object, so a patch removed on its own is also removed from
  // the lookup instead of leaving a dangling cell behind.
  Stage* stage_ = nullptr;
};

}  // namespace game

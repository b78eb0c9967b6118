#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/course/FieldObject.h"

namespace game {

// A patch of grass to mow. The uncut and mown looks are two optional child objects that the
// presentation fills with models; the race itself only needs `alreadyCut`.
class Grass : public FieldObject {
 public:
  engine::Ref<engine::GameObject> grass;
  engine::Ref<engine::GameObject> grassCut;
  bool alreadyCut = false;

  void Init() override;
  void Cut() override;
  bool IsActive() const override { return !alreadyCut; }
  std::string GetName() const override { return "Grass"; }

 private:
  void ShowCut(bool cut);
};

}  // namespace game

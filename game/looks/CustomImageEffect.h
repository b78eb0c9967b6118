#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/ScreenEffect.h"

namespace game {

// Base of the game's full-screen passes: the subclass names its shader, the base makes the material
// from it and asks the subclass for the parameters every rendered frame.
class CustomImageEffect : public engine::ScreenEffect {
 public:
  std::shared_ptr<engine::Material> material;

  engine::Material* effectMaterial() override { return material.get(); }

 protected:
  virtual std::string ShaderName() const = 0;
  virtual void UpdateMaterial() = 0;

  void Awake() override;
  void OnRenderImage() override;
};

}  // namespace game

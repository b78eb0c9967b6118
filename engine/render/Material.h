#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// How a surface is drawn. Mesh materials use the engine's vertex-coloured shader (lit or unlit, tinted by
// `color`); effect and overlay materials name a registered Shader and carry its parameters by name.
class Material {
 public:
  static constexpr int kGeometryQueue = 2000;
  // Opaque surfaces that most of the world stands on, such as a course's ground: drawn after the rest of
  // the opaque queue, so the pixels the world covers are already refused by the depth test and never
  // shaded twice.
  static constexpr int kGroundQueue = 2450;
  static constexpr int kTransparentQueue = 3000;

  Material() = default;
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
  // The material of the shader registered under `shaderName`; a material without a shader when unknown.
  static std::shared_ptr<Material> FromShader(std::string_view shaderName);

  glm::vec4 color{1.0f};
  bool lit = true;
  // Blended with its alpha and drawn after the opaque queue, farthest first.
  bool transparent = false;

  // Lower queues draw first. Unset, it follows `transparent`, as the ghost mower's material does.
  int renderQueue() const;
  void setRenderQueue(int queue) { renderQueue_ = queue; }

  const std::shared_ptr<Shader>& shader() const { return shader_; }

  struct Property {
    std::string name;
    glm::vec4 value;
    bool isFloat;
  };
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, const glm::vec4& value);
  void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
  float GetFloat(std::string_view name) const;
  glm::vec4 GetVector(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  const std::vector<Property>& properties() const { return properties_; }

 private:
  Property& Slot(std::string_view name, bool isFloat);
  const Property* FindProperty(std::string_view name) const;

  std::shared_ptr<Shader> shader_;
  int renderQueue_ = -1;
  std::vector<Property> properties_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine

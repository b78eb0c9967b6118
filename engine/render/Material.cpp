/*
 * Keeps shader parameters as a flat list of named vec4 slots, floats included, and picks the draw
 * queue. Setters go through Slot, which reuses or appends an entry; getters go through
 * FindProperty and add nothing.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::FromShader(std::string_view shaderName) {
  return std::make_shared<Material>(Shader::Find(shaderName));
}

int Material::renderQueue() const {
  // A negative queue means unset, so setRenderQueue(-1) returns to the automatic choice, 3000 when
  // transparent and 2000 otherwise.
  if (renderQueue_ >= 0) return renderQueue_;
  return transparent ? kTransparentQueue : kGeometryQueue;
}

// The reference holds only until the next append, which may move the vector. Setting a name again
// also replaces its isFloat.
Material::Property& Material::Slot(std::string_view name, bool isFloat) {
  for (auto& p : properties_) {
    if (p.name == name) {
      p.isFloat = isFloat;
      return p;
    }
  }
  properties_.push_back({std::string(name), glm::vec4(0.0f), isFloat});
  return properties_.back();
}

const Material::Property* Material::FindProperty(std::string_view name) const {
  for (const auto& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
  Slot(name, true).value = glm::vec4(value, 0, 0, 0);
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Slot(name, false).value = value;
}

// A missing name reads as 0, just like a stored 0; HasProperty tells them apart.
float Material::GetFloat(std::string_view name) const {
  const Property* p = FindProperty(name);
  return p ? p->value.x : 0.0f;
}

glm::vec4 Material::GetVector(std::string_view name) const {
  const Property* p = FindProperty(name);
  return p ? p->value : glm::vec4(0.0f);
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(name) != nullptr;
}

}  // namespace engine

/*
 * Keeps a process-wide table of shaders by name, with one mutex guarding both registration and
 * lookup. Callers share ownership of what they get.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>

#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
struct Library {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<Shader>> byName;
};
Library& Shaders() {
  static Library library;
  return library;
}
}  // namespace

Shader::Shader(std::string name, Kind kind, std::string fragmentSource)
    : name_(std::move(name)),
      kind_(kind),
      fragmentSource_(std::move(fragmentSource)),
      id_(NextRenderResourceId()) {}

std::shared_ptr<Shader> Shader::Register(std::string name, Kind kind, std::string fragmentSource) {
  // The name is copied here because it is moved into the table's key below.
  auto shader = std::make_shared<Shader>(name, kind, std::move(fragmentSource));
  auto& library = Shaders();
  std::lock_guard lock(library.mutex);
  // Replacing an entry drops only the table's reference; holders of the old shader keep it, with
  // its old id.
  library.byName[std::move(name)] = shader;
  return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& library = Shaders();
  std::lock_guard lock(library.mutex);
  auto it = library.byName.find(std::string(name));
  return it == library.byName.end() ? nullptr : it->second;
}

}  // namespace engine

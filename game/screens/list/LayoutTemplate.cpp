#include "game/screens/list/LayoutTemplate.h"

#include <optional>
#include <string>

#include "engine/core/Resources.h"

namespace game {

nlohmann::json LayoutTemplate(std::string_view asset, std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(asset);
  if (!text) return nullptr;
  const nlohmann::json layout = nlohmann::json::parse(*text, nullptr, false);
  if (!layout.is_object()) return nullptr;
  const nlohmann::json* node = &layout;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const nlohmann::json* next = nullptr;
    const auto children = node->find("children");
    if (children != node->end() && children->is_array())
      for (const nlohmann::json& child : *children)
        if (child.value("name", std::string()) == name) next = &child;
    if (next == nullptr) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return *node;
}

}  // namespace game

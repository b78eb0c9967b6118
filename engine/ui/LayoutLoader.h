#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class Component;
class GameObject;
class Image;
class Selectable;
class Text;

// What a component factory may use while a layout is being built.
class LayoutContext {
 public:
  explicit LayoutContext(GameObject* root) : root_(root) {}
  GameObject* root() const { return root_; }
  // Runs after the whole tree exists, for references between objects ("target": "Label").
  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
  void Error(std::string message) { errors_.push_back(std::move(message)); }
  // An object by path below the root; records an error when it is absent.
  GameObject* Resolve(std::string_view path, std::string_view forWhat);

 private:
  friend class LayoutLoader;
  GameObject* root_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::string> errors_;
};

// Builds UI trees from JSON layout assets (UI/Views/*.json). A layout is a tree of named objects, each
// with a rectangle, an active flag, components and children:
//
//   {"name": "popupView", "rect": {"stretch": true},
//    "components": [{"type": "Canvas", "sortingOrder": 10001}, {"type": "PopupView"}],
//    "children": [{"name": "Bg", "rect": {"stretch": true}, "components": [{"type": "Image", "color":
//    "#00000099"}]}]}
//
// Component types are registered by name; the engine knows its own controls and the game adds its views.
// The tree is built inactive, cross references are resolved, ILayoutBindable components bind their
// fields, and only then is it switched on, so every Awake sees a complete view.
class LayoutLoader {
 public:
  using ComponentFactory =
      std::function<Component*(GameObject& object, const nlohmann::json& entry, LayoutContext& ctx)>;
  using SpriteProvider = std::function<SpritePtr(std::string_view argument)>;

  struct Result {
    GameObject* root = nullptr;
    std::string error;  // empty on success
  };

  static void RegisterComponent(std::string type, ComponentFactory factory);
  static bool HasComponent(std::string_view type);
  // Sprites named "prefix:argument" in layouts ("icon:back"); the engine provides rounded, frame, shadow,
  // circle, ring and gradient.
  static void RegisterSprite(std::string prefix, SpriteProvider provider);
  static SpritePtr SpriteByName(std::string_view name);

  // Loads the layout asset at `assetPath` under `parent`. The root object is named `name` when given.
  static Result Instantiate(std::string_view assetPath, GameObject* parent, std::string_view name = {});
  static Result Build(const nlohmann::json& layout, GameObject* parent, std::string_view layoutName,
                      std::string_view name = {});

  // Property readers the game's derived components reuse.
  static void ApplyImage(Image& image, const nlohmann::json& entry);
  static void ApplyText(Text& text, const nlohmann::json& entry);
  static void ApplySelectable(Selectable& selectable, const nlohmann::json& entry, LayoutContext& ctx);
  static glm::vec4 ReadColor(const nlohmann::json& value, glm::vec4 fallback);
};

}  // namespace engine

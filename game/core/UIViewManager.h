#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutLoader.h"
#include "game/base/Singleton.h"
#include "game/core/UIView.h"

namespace engine {
class GameObject;
}

namespace game {

// The registry of open views. Views are created by name from their layout assets under "UI/Views/",
// parented under "RootUI" and kept by name until removed; the scene manager clears it at every change.
class UIViewManager : public Singleton<UIViewManager> {
 public:
  static constexpr const char* UIVIEW_PREFABS_PATH = "UI/Views/";

  UIViewManager();

  // The transform of "RootUI", looked up again whenever the cached one has gone.
  engine::Transform* rootUI();

  // A managed name that is already open returns that same view; otherwise a new view or null.
  UIView* AddView(std::string_view viewName, bool managedFlag);
  UIView* GetView(std::string_view viewName) const;
  void RemoveView(UIView* view);
  void RemoveAll();
  void DestroyAll() { RemoveAll(); }

  template <typename T>
  T* AddView(std::string_view viewName, bool managedFlag) {
    return dynamic_cast<T*>(AddView(viewName, managedFlag));
  }

  // Reads every view layout once, so a broken one ends the start with its file and line (a DataError)
  // instead of showing up as a screen that never opens.
  static void CheckLayouts();
  // The first view whose layout exists but could not be built, as "FILE[:LINE]: what went wrong"; the
  // game cannot go on without a screen it needs, so the program ends with it (exit code 1).
  static const std::optional<std::string>& LayoutFailure();
  static void ClearLayoutFailure();

  // Makes a view class known to the layout loader under its class name ("PopupView"). Screens of other
  // areas register theirs the same way before opening them.
  template <typename T>
  static void RegisterViewClass(std::string className) {
    engine::LayoutLoader::RegisterComponent(
        std::move(className), [](engine::GameObject& o, const nlohmann::json&, engine::LayoutContext&) {
          return o.AddComponent<T>();
        });
  }

 private:
  UIView* LoadView(std::string_view viewName);

  engine::Ref<engine::GameObject> rootUI_;
  std::map<std::string, engine::Ref<UIView>, std::less<>> viewDict;
};

}  // namespace game

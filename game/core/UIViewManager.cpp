/*
 * Creates views from layout assets and tracks them by name in one map of Refs. AddView registers
 * what LoadView builds, and RemoveView takes the entry out again and destroys the object if it is
 * managed.
 */
#include "game/core/UIViewManager.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/core/GameUIRegistry.h"

namespace game {

UIViewManager::UIViewManager() { GameUIRegistry::RegisterAll(); }

engine::Transform* UIViewManager::rootUI() {
  if (!rootUI_) rootUI_ = engine::FindGameObject("RootUI");
  return rootUI_ ? &rootUI_->transform() : nullptr;
}

UIView* UIViewManager::AddView(std::string_view viewName, bool managedFlag) {
  // An unmanaged request skips this lookup: it loads a new view, which takes over the name in the
  // map.
  if (managedFlag)
    if (UIView* open = GetView(viewName)) return open;
  UIView* view = LoadView(viewName);
  if (view == nullptr) return nullptr;
  viewDict[std::string(viewName)] = view;
  view->managedFlag = managedFlag;
  return view;
}

UIView* UIViewManager::GetView(std::string_view viewName) const {
  auto it = viewDict.find(viewName);
  // A view destroyed elsewhere also reads as null here, so AddView then loads a fresh one.
  return it == viewDict.end() ? nullptr : it->second.get();
}

UIView* UIViewManager::LoadView(std::string_view viewName) {
  engine::Transform* root = rootUI();
  // For example, "popupView" becomes "UI/Views/popupView".
  std::string path = std::string(UIVIEW_PREFABS_PATH) + std::string(viewName);
  auto result = engine::LayoutLoader::Instantiate(path, root != nullptr ? root->gameObject() : nullptr, viewName);
  if (result.root == nullptr) {
    engine::Debug::LogError("view \"{}\" could not be created: {}", viewName, result.error);
    return nullptr;
  }
  auto* view = result.root->GetComponent<UIView>();
  if (view == nullptr) {
    engine::Debug::LogError("view \"{}\" has no view component", viewName);
    return nullptr;
  }
  return view;
}

void UIViewManager::RemoveView(UIView* view) {
  if (!engine::IsAlive(view)) return;
  // By the object's name: a view renamed after creation stays registered under its old name.
  if (auto it = viewDict.find(view->gameObject()->name()); it != viewDict.end()) viewDict.erase(it);
  if (view->managedFlag) engine::Destroy(view->gameObject());
}

void UIViewManager::RemoveAll() {
  // Works on a copy because RemoveView erases from the map, which would invalidate the iterator of
  // a loop over it.
  std::vector<engine::Ref<UIView>> views;
  for (auto& [name, view] : viewDict) views.push_back(view);
  for (auto& view : views) RemoveView(view.get());
  // Drops what RemoveView leaves behind: entries of views already gone, or registered under a
  // former name.
  viewDict.clear();
}

}  // namespace game

#include "game/core/UIViewManager.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/core/GameUIRegistry.h"
#include "game/data/JsonAsset.h"

namespace game {

namespace {

std::optional<std::string>& StoredLayoutFailure() {
  static std::optional<std::string> failure;
  return failure;
}

// The layout's text read as the data files are: a syntax error names the file and its line.
void ParseLayout(std::string_view assetPath) {
  JsonAsset::Load(assetPath, [](const std::string& text) {
    if (!nlohmann::json::parse(text).is_object()) throw DataFormatError("a view layout is one JSON object");
  });
}

}  // namespace

void UIViewManager::CheckLayouts() {
  for (const std::string& path : engine::Resources::List(UIVIEW_PREFABS_PATH)) ParseLayout(path);
}

const std::optional<std::string>& UIViewManager::LayoutFailure() {
  return StoredLayoutFailure();
}

void UIViewManager::ClearLayoutFailure() {
  StoredLayoutFailure().reset();
}

UIViewManager::UIViewManager() {
  GameUIRegistry::RegisterAll();
}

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
  std::string path = std::string(UIVIEW_PREFABS_PATH) + std::string(viewName);
  auto result =
      engine::LayoutLoader::Instantiate(path, root != nullptr ? root->gameObject() : nullptr, viewName);
  if (result.root == nullptr) {
    engine::Debug::LogError("view \"{}\" could not be created: {}", viewName, result.error);
    // A view with no layout is one this build does not have (the menu hides its button); a layout
    // that is there but broken ends the game, named by its file and, where the text shows it, line.
    if (engine::Resources::LoadText(path) && !StoredLayoutFailure()) {
      try {
        ParseLayout(path);
        const auto file = engine::Resources::Resolve(path);
        StoredLayoutFailure() = (file ? file->string() : path) + ": " + result.error;
      } catch (const DataError& e) {
        StoredLayoutFailure() = e.what();
      }
    }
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

#include "engine/core/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

struct ResourceState {
  std::filesystem::path root;
  bool rootSet = false;
  // Lower-case relative path (with extension) -> real file, built once per root.
  std::unordered_map<std::string, std::filesystem::path> files;
  bool indexed = false;
  std::unordered_map<std::string, std::shared_ptr<void>> cache;
  std::unordered_map<std::string, Resources::PrefabBuilder> prefabs;
  std::mutex indexMutex;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, so each character is passed as unsigned char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The environment variable is used as it stands, with no check that the folder exists. Otherwise
// up to six directories are probed, the working directory included, and the relative path "assets"
// is the last resort.
std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("MOWRACE_ASSETS")) return env;
  // Walk up from the working directory looking for the repository's assets folder.
  std::error_code ec;
  auto dir = std::filesystem::current_path(ec);
  for (int i = 0; i < 6 && !dir.empty(); ++i) {
    if (std::filesystem::is_directory(dir / "assets" / "MasterData", ec) ||
        std::filesystem::is_directory(dir / "assets" / "Data", ec))
      return dir / "assets";
    // A filesystem root is its own parent, so the climb ends here.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return "assets";
}

// The caller holds indexMutex. Files added after the scan stay unknown until the index is marked
// stale.
void BuildIndex(ResourceState& s) {
  s.files.clear();
  std::error_code ec;
  const auto& root = Resources::Root();
  if (!std::filesystem::is_directory(root, ec)) {
    // A missing root counts as indexed and empty, so lookups fail quickly instead of probing the
    // disk each time.
    s.indexed = true;
    return;
  }
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    auto rel = std::filesystem::relative(it->path(), root, ec).generic_string();
    // emplace keeps the first entry, so of two files that differ only in case, the one met first
    // wins.
    s.files.emplace(Lower(rel), it->path());
  }
  s.indexed = true;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.indexMutex);
  s.root = root;
  s.rootSet = true;
  s.indexed = false;
}

// Takes no lock itself: Resolve and List call it while holding indexMutex, which is not recursive.
const std::filesystem::path& Resources::Root() {
  auto& s = State();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

// "\UI\Views\PopupView" becomes "ui/views/popupview".
std::string Resources::NormalizeKey(std::string_view path) {
  std::string key = Lower(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  while (!key.empty() && key.front() == '/') key.erase(key.begin());
  return key;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.indexMutex);
  Root();
  if (!s.indexed) BuildIndex(s);
  const std::string key = NormalizeKey(path);
  if (key.find("..") != std::string::npos) return std::nullopt;  // asset paths never leave the root
  if (auto it = s.files.find(key); it != s.files.end()) return it->second;
  // An exact match has already failed. "MasterData/MasterText" is now tried as
  // "masterdata/mastertext.json", then ".txt", and so on in the caller's order.
  for (const auto& ext : extensions) {
    if (auto it = s.files.find(key + Lower(ext)); it != s.files.end()) return it->second;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Resources::List(std::string_view folder) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.indexMutex);
  Root();
  if (!s.indexed) BuildIndex(s);
  std::string prefix = NormalizeKey(folder);
  // The slash keeps "ui" from also matching "uiold/x". An empty folder leaves the prefix empty and
  // lists everything.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  for (const auto& [key, file] : s.files) {
    if (key.rfind(prefix, 0) != 0) continue;
    auto rel = std::filesystem::relative(file, s.root).generic_string();
    auto dot = rel.find_last_of('.');
    auto slash = rel.find_last_of('/');
    // Only a dot after the last slash starts an extension, so "v1.2/readme" stays whole. Results
    // keep the letter case of the real files.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rel.erase(dot);
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::unordered_map<std::type_index, Resources::ErasedLoader>& Resources::Loaders() {
  static std::unordered_map<std::type_index, ErasedLoader> loaders;
  return loaders;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  auto& s = State();
  // The type is part of the key, so one path loaded as two types gives two entries, and the cast
  // in Load gets back the type its loader made.
  std::string key = std::string(type.name()) + "|" + NormalizeKey(path);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto loader = Loaders().find(type);
  if (loader == Loaders().end()) return nullptr;
  auto asset = loader->second(path);
  // A null result isn't cached, so a later request runs the loader again.
  if (asset) s.cache.emplace(std::move(key), asset);
  return asset;
}

int Resources::UnloadUnusedAssets() {
  auto& s = State();
  int released = 0;
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    // A count of 1 means the cache holds the last reference.
    if (it->second.use_count() == 1) {
      it = s.cache.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

void Resources::RegisterPrefab(std::string_view path, PrefabBuilder builder) {
  State().prefabs[NormalizeKey(path)] = std::move(builder);
}

bool Resources::HasPrefab(std::string_view path) {
  return State().prefabs.count(NormalizeKey(path)) > 0;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  auto& s = State();
  auto it = s.prefabs.find(NormalizeKey(path));
  if (it == s.prefabs.end()) return nullptr;
  Scene* scene = parent ? parent->scene() : SceneManager::ActiveScene();
  // There is no fallback to the base scene here, unlike GameObject::Create: without a parent or an
  // active scene nothing is built.
  if (scene == nullptr) return nullptr;
  return it->second(*scene, parent);
}

// The root survives; only its index is rebuilt at the next lookup. Loaders and prefabs must be
// registered again.
void Resources::Reset() {
  auto& s = State();
  s.cache.clear();
  s.prefabs.clear();
  Loaders().clear();
  std::lock_guard<std::mutex> lock(s.indexMutex);
  s.indexed = false;
}

}  // namespace engine

#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {

std::uint64_t g_nextSerial = 1;

struct Listed {
  std::uint64_t serial;
  Canvas* canvas;
  Engine* engine;
};

// Sorted by serial: creation order, the order a search of the components used to give, so canvases of
// equal sort order keep stacking the way they always did.
std::vector<Listed>& LiveList() {
  static std::vector<Listed> list;
  return list;
}

}  // namespace

Canvas::Canvas() : serial_(g_nextSerial++) {}

Canvas::~Canvas() {
  Leave();
}

void Canvas::OnEnable() {
  if (listed_) return;
  listed_ = true;
  engine_ = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  std::vector<Listed>& list = LiveList();
  auto at = std::lower_bound(list.begin(), list.end(), serial_,
                             [](const Listed& l, std::uint64_t s) { return l.serial < s; });
  list.insert(at, Listed{serial_, this, engine_});
}

void Canvas::OnDisable() {
  Leave();
}

void Canvas::Leave() {
  if (!listed_) return;
  listed_ = false;
  std::vector<Listed>& list = LiveList();
  auto at = std::lower_bound(list.begin(), list.end(), serial_,
                             [](const Listed& l, std::uint64_t s) { return l.serial < s; });
  if (at != list.end() && at->canvas == this) list.erase(at);
}

void Canvas::CollectLive(std::vector<Canvas*>& out) {
  out.clear();
  if (!Engine::HasCurrent()) return;
  Engine* current = &Engine::Current();
  for (const Listed& l : LiveList())
    if (l.engine == current && l.canvas->alive() && !l.canvas->destroyRequested()) out.push_back(l.canvas);
}

}  // namespace engine

#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

namespace {
std::vector<UIRoot*>& LiveRoots() {
  static std::vector<UIRoot*> roots;
  return roots;
}
}  // namespace

// The list is shared by all engines in the process, so a root counts only when its engine_ is the
// current one.
UIRoot* UIRoot::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* current = &Engine::Current();
  for (UIRoot* root : LiveRoots())
    if (root->engine_ == current && root->alive() && !root->destroyRequested() &&
        root->gameObject()->activeInHierarchy())
      return root;
  return nullptr;
}

UIRoot::~UIRoot() {
  // OnDestroy nulls engine_ after unlisting, so this erases only a root that is still listed.
  if (engine_ != nullptr) std::erase(LiveRoots(), this);
}

void UIRoot::Awake() {
  engine_ = &Engine::Current();
  LiveRoots().push_back(this);
  Ref<UIRoot> self(this);
  Engine::Current().AddHook(Engine::HookPhase::Render, [self] {
    UIRoot* root = self.get();
    if (root != nullptr && root->isActiveAndEnabled() &&
        !(root->renderer_ && root->renderer_->drivesFrames())) {
      root->Rebuild();
      if (root->renderer_ != nullptr) root->renderer_->Submit(root->drawList_);
    }
  });
}

void UIRoot::OnDestroy() {
  std::erase(LiveRoots(), this);
  engine_ = nullptr;
  if (renderer_ != nullptr && UIRenderer::Current() == renderer_) UIRenderer::SetCurrent(nullptr);
}

void UIRoot::SetRenderer(UIRenderer* renderer) {
  renderer_ = renderer;
  UIRenderer::SetCurrent(renderer);
}

void UIRoot::Rebuild() {
  Build(true);
}

GameObject* UIRoot::Raycast(glm::vec2 px) {
  Build(false);
  // Backwards through layers and hits, because later entries are drawn over earlier ones.
  for (size_t i = layerCount_; i-- > 0;) {
    const Layer& layer = layers_[i];
    for (size_t h = layer.hits.size(); h-- > 0;) {
      const Hit& hit = layer.hits[h];
      if (hit.rect.Contains(px) && (!hit.clipped || hit.clip.Contains(px))) return hit.object;
    }
  }
  return nullptr;
}

namespace {
// Canvases below another canvas are reached by that canvas's walk; giving them a layer here as
// well would draw them twice.
bool IsTopLevel(Canvas* canvas) {
  for (Transform* t = canvas->gameObject()->transform().parent(); t != nullptr; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>() != nullptr) return false;
  return true;
}
}  // namespace

void UIRoot::AddLayer(Canvas* canvas, const PixelRect& rect, float scale, float alpha, bool blocks,
                      bool clipped, PixelRect clip) {
  if (layerCount_ == layers_.size()) layers_.emplace_back();
  Layer& layer = layers_[layerCount_];
  layer.canvas = canvas;
  layer.order = canvas->sortingOrder;
  layer.rect = rect;
  layer.scale = scale;
  layer.alpha = alpha;
  layer.blocks = blocks;
  layer.clipped = clipped;
  layer.clip = clip;
  layer.quads.clear();
  layer.hits.clear();
  ++layerCount_;
}

void UIRoot::Build(bool draw) {
  // Layers keep their vectors between frames so a steady UI allocates nothing per frame.
  layerCount_ = 0;
  PixelRect screen{0, 0, static_cast<float>(screenSize_.x), static_cast<float>(screenSize_.y)};
  Canvas::CollectLive(canvases_);
  for (Canvas* canvas : canvases_)
    if (canvas->isActiveAndEnabled() && IsTopLevel(canvas))
      AddLayer(canvas, screen, scaleFactor(), 1.0f, true, false, {});
  // Nested sorted canvases are appended as their parents' walk reaches them, so the loop runs on.
  for (size_t i = 0; i < layerCount_; ++i) {
    Layer& layer = layers_[i];
    Layer copy = std::move(layer);
    scratch_.quads.swap(copy.quads);
    scratch_.quads.clear();
    Visit(copy.canvas->gameObject(), copy, copy.rect, copy.scale, copy.alpha, copy.blocks, copy.clipped,
          copy.clip, draw, true);
    copy.quads.swap(scratch_.quads);
    layers_[i] = std::move(copy);
  }
  std::stable_sort(layers_.begin(), layers_.begin() + static_cast<std::ptrdiff_t>(layerCount_),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  if (!draw) return;
  drawList_.Clear();
  for (size_t i = 0; i < layerCount_; ++i) {
    const Layer& layer = layers_[i];
    std::vector<UIQuad>* target = &drawList_.quads;
    if (const Camera* camera = layer.canvas->worldCamera.get()) {
      auto it = std::find_if(drawList_.behind.begin(), drawList_.behind.end(),
                             [camera](const UIBehindCamera& b) { return b.camera == camera; });
      if (it == drawList_.behind.end()) it = drawList_.behind.insert(drawList_.behind.end(), {camera, {}});
      target = &it->quads;
    }
    target->insert(target->end(), layer.quads.begin(), layer.quads.end());
  }
  // A camera whose canvases went away (or that is gone itself) is dropped from the list.
  std::erase_if(drawList_.behind, [](const UIBehindCamera& b) { return b.quads.empty(); });
}

void UIRoot::Visit(GameObject* object, Layer& layer, const PixelRect& parent, float scale, float alpha,
                   bool blocks, bool clipped, PixelRect clip, bool draw, bool isLayerRoot) {
  if (!object->activeInHierarchy()) return;
  if (!isLayerRoot) {
    if (Canvas* nested = object->GetComponent<Canvas>(); nested != nullptr && nested->overrideSorting) {
      // The nested layer is laid out from where its parent put it and drawn in its own sort slot.
      if (nested->isActiveAndEnabled()) AddLayer(nested, parent, scale, alpha, blocks, clipped, clip);
      return;
    }
  }
  PixelRect rect = parent;
  float pixelScale = scale;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    rt->Layout(parent, scale);
    rect = rt->screenRect();
    pixelScale = rt->pixelScale();
  }
  if (auto* group = object->GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
    float own = std::clamp(group->alpha, 0.0f, 1.0f);
    alpha = group->ignoreParentGroups ? own : alpha * own;
    blocks = group->blocksRaycasts && (blocks || group->ignoreParentGroups);
  }
  if (auto* graphic = object->GetComponent<Graphic>(); graphic != nullptr && graphic->enabled()) {
    if (draw) {
      UIDrawContext ctx{rect, pixelScale, alpha, clipped, clip, scaleFactor()};
      graphic->Populate(scratch_, ctx);
    }
    if (graphic->raycastTarget && blocks) layer.hits.push_back({object, rect, clipped, clip});
  }
  if (auto* mask = object->GetComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    clip = clipped ? clip.Intersect(rect) : rect;
    clipped = true;
  }
  for (Transform* child : object->transform().children())
    Visit(child->gameObject(), layer, rect, pixelScale, alpha, blocks, clipped, clip, draw, false);
}

}  // namespace engine

#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class UIRenderer;

// Sits on the "RootUI" object: scales the reference resolution (1920×1080) to the window by its narrower
// side, so a landscape window is 1080 units high and a portrait one 1080 units wide, lays out every canvas,
// builds the frame's draw list in sort order and answers raycasts. It installs a render hook when it wakes,
// so the app only creates it, sets the window size and the renderer.
class UIRoot : public Component {
 public:
  static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

  // The root on an active object of the current engine (the first made, if there are several), enabled or
  // not; null when there is none. Roots list themselves when they wake, so this costs nothing per call
  // (a ghost's name plate asks every frame).
  static UIRoot* Find();
  ~UIRoot() override;

  void SetScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
  glm::ivec2 screenSize() const { return screenSize_; }
  // Pixels per canvas unit: the window's narrower side is 1080 units. A portrait window would otherwise
  // be only 600 units wide, too narrow for a row of three buttons beside a column.
  float scaleFactor() const {
    return static_cast<float>(std::min(screenSize_.x, screenSize_.y)) / kReferenceResolution.y;
  }
  // The root canvas size in canvas units: 1080 on the narrower side, the other as the window's aspect makes
  // it.
  glm::vec2 canvasSize() const { return glm::vec2(screenSize_) / scaleFactor(); }
  glm::vec2 ScreenToCanvas(glm::vec2 px) const { return px / scaleFactor(); }

  // Not owned; also made UIRenderer::Current().
  void SetRenderer(UIRenderer* renderer);
  UIRenderer* renderer() const { return renderer_; }

  // Lays out and draws every canvas into drawList(); the render hook does this and submits.
  void Rebuild();
  // Lays out every canvas without drawing, so code that reads sizes right after building a view (the
  // ticker's strip width) sees them before the first frame.
  void LayoutNow() { Build(false); }
  const UIDrawList& drawList() const { return drawList_; }

  // The top-most object under a window position whose graphic takes touches, or null.
  GameObject* Raycast(glm::vec2 px);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Hit {
    GameObject* object;
    PixelRect rect;
    bool clipped;
    PixelRect clip;
  };
  struct Layer {
    Canvas* canvas;
    int order;
    PixelRect rect;
    float scale;
    float alpha;
    bool blocks;
    bool clipped;
    PixelRect clip;
    std::vector<UIQuad> quads;
    std::vector<Hit> hits;
  };
  void AddLayer(Canvas* canvas, const PixelRect& rect, float scale, float alpha, bool blocks, bool clipped,
                PixelRect clip);
  void Build(bool draw);
  void Visit(GameObject* object, Layer& layer, const PixelRect& parent, float scale, float alpha, bool blocks,
             bool clipped, PixelRect clip, bool draw, bool isLayerRoot);

  glm::ivec2 screenSize_{1920, 1080};
  UIRenderer* renderer_ = nullptr;
  UIDrawList drawList_;
  std::vector<Layer> layers_;
  size_t layerCount_ = 0;
  UIDrawList scratch_;
  std::vector<Canvas*> canvases_;
  Engine* engine_ = nullptr;  // set while listed
};

}  // namespace engine

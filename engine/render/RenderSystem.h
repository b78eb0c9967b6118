#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/FrameDrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Engine;

// Turns the loaded scenes into frames: every frame it takes the enabled cameras (by depth), the sun and
// the renderers of active objects, builds the draw list, adds the 2D overlay on top, hands it all to the
// backend and presents. The lists are kept between frames, so a steady scene allocates nothing.
//
//   engine::NullBackend backend;                 // or GlBackend backend(window);
//   engine::RenderSystem render(backend);
//   render.AttachTo(engine);                     // draws at the engine's render phase
class RenderSystem {
 public:
  explicit RenderSystem(RenderBackend& backend);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The most recently created render system still alive, for code that needs textures; null if none.
  static RenderSystem* Current();

  // Renders at the engine's render phase from now on, until this render system is destroyed.
  void AttachTo(Engine& engine);
  // One frame: build, draw, present.
  void Render();

  RenderBackend& backend() { return backend_; }

  // The 2D layer of the coming frame; it is emptied once the frame is drawn.
  OverlayList& overlay() { return frame_.overlay; }
  // Called during every Render, in the order added, after the 3D lists are built, to fill the overlay
  // (the UI canvases draw themselves here, so they always see this frame's layout).
  void AddOverlaySource(std::function<void(OverlayList&)> source);
  // The 2D backdrop of `camera` in the coming frame: drawn into that camera's picture after its clear and
  // before its 3D objects. Overlay sources fill it; it is emptied once the frame is built.
  OverlayList& underlay(const Camera& camera);

  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba,
                          TextureFilter filter = TextureFilter::Linear) {
    return backend_.CreateTexture(width, height, rgba, filter);
  }
  TextureId CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) {
    return backend_.CreateCoverageTexture(width, height, coverage);
  }
  bool UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
    return backend_.UpdateTexture(id, x, y, width, height, rgba);
  }
  void DestroyTexture(TextureId id) { backend_.DestroyTexture(id); }
  glm::ivec2 textureSize(TextureId id) const { return backend_.textureSize(id); }

  // Writes the last frame to a PNG; false headless or when it cannot be written.
  bool Screenshot(const std::filesystem::path& path) { return backend_.Screenshot(path); }

  // The 3D part of the last frame as built (its overlay is already emptied again).
  const FrameDrawList& lastFrame() const { return frame_; }

  // Times and draw calls of the frames shown in the last seconds, always kept.
  const FrameStats& stats() const { return stats_; }
  // Draws them over everything (F3 in the game).
  void setStatsShown(bool shown) { statsShown_ = shown; }
  bool statsShown() const { return statsShown_; }

 private:
  void BuildLighting();
  void BuildCamera(Camera& camera);
  void AttachUnderlays();

  RenderBackend& backend_;
  FrameDrawList frame_;
  std::vector<Camera*> cameras_;
  std::vector<const Camera*> passCameras_;  // the camera of each pass in frame_.cameras
  std::vector<std::pair<const Camera*, OverlayList>> underlays_;
  std::vector<std::function<void(OverlayList&)>> overlaySources_;
  // The frame's instances left after culling; a culled list's version has the top bit set and is new
  // for every draw, so the backend sends it.
  static constexpr std::uint32_t kCulledVersion = 0x80000000u;
  std::vector<InstancedMeshRenderer::Instance> culled_;
  std::uint32_t culledVersion_ = 0;
  FrameStats stats_;
  bool statsShown_ = false;
  std::shared_ptr<RenderSystem*> self_;
  RenderSystem* previous_ = nullptr;
};

}  // namespace engine

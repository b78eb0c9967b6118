#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Engine;

// A separately sorted layer of UI. Every view carries one; canvases with a higher sort order draw over
// and take touches before lower ones. A canvas inside another canvas's tree sorts on its own only when
// overrideSorting is set (a drop-down's open list), otherwise it is part of its parent's layer.
//
// A canvas enters the list of live canvases when it becomes live and leaves it when it stops, so the UI
// root reads its layers from that list instead of searching every component each frame.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  int sortingOrder = 0;
  bool overrideSorting = false;
  // A bar or panel that shares the keys with the screen under it (the top menu bar beside a screen's
  // own buttons) instead of taking them for itself as a dialog does; see FocusNavigator.
  bool navigationShared = false;
  // When set, the canvas is drawn into this camera's picture before the camera's 3D objects (a backdrop
  // behind the world) instead of over the finished frame. It still takes touches in its sort order.
  Ref<Camera> worldCamera;

  // The live canvases of the current engine, in the order they were created.
  static void CollectLive(std::vector<Canvas*>& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Leave();

  std::uint64_t serial_;
  Engine* engine_ = nullptr;  // the engine it was live in
  bool listed_ = false;
};

}  // namespace engine

#pragma once

#include "game/core/UIView.h"

namespace game {

class LoadingSpinner;

// The loading indicator shown over the black cover while a scene prepares or a screen waits for the server.
class LoadingView : public UIView {
 public:
  LoadingSpinner* loadingSpinner = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Play();
  void Stop();
  void ForceStop();

 protected:
  void Awake() override;
};

}  // namespace game

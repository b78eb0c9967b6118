#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"

namespace game {

class CustomButton;
class UIText;

// Whether the race screen shows the small course map: on (the default) or off, stored as it changes.
class CourseMapSettings : public engine::Component, public engine::ILayoutBindable {
 public:
  UIText* title = nullptr;
  CustomButton* onButton = nullptr;
  CustomButton* offButton = nullptr;
  UIText* onText = nullptr;
  UIText* offText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();
  void UpdateText();
  void UpdateSettings();
};

}  // namespace game

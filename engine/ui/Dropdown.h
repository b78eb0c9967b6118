#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Sprite.h"

namespace engine {

class GameObject;
class Text;

// A closed box showing the chosen option; a tap opens the list of options over everything else, a tap
// on an option chooses it, a tap anywhere outside closes the list unchanged.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  static constexpr int kListSortOrder = 30500;

  std::vector<std::string> options;
  Text* captionText = nullptr;
  SpritePtr listSprite;  // panel behind the options (a rounded sprite); plain colour when null
  glm::vec4 listColor{1, 1, 1, 1};
  glm::vec4 itemTextColor{0.2f, 0.24f, 0.2f, 1};
  float itemHeight = 72.0f;
  float fontSize = 36.0f;
  Signal<int> onValueChanged;

  int value() const { return value_; }
  void setValue(int v);
  bool isOpen() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The option buttons while the list is open, in option order (for tests and tutorials).
  std::vector<GameObject*> items() const;

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void RefreshCaption();
  int value_ = 0;
  Ref<GameObject> list_;
  std::vector<Ref<GameObject>> items_;
};

}  // namespace engine

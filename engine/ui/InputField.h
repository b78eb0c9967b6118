#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Graphic;
class Text;

// A one-line text field. A tap selects it and asks the window for text input (IME on desktop, the
// keyboard on a phone); typed and composed text shows as typed, markup included, because the label
// escapes it. Return or a tap elsewhere ends the edit.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  int characterLimit = 0;  // in characters; 0: no limit
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  // Typed or pasted text that went past the limit: what fitted was kept, the rest dropped.
  Signal<> onLimitReached;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  bool isFocused() const { return focused_; }

  void OnPointerClick(PointerEventData& e) override;
  void OnTextInput(const char* utf8) override;
  void OnTextEditing(const char* composition) override;
  void OnKey(int key) override;
  void OnDeselect() override;

 protected:
  void LateUpdate() override;

 private:
  void Refresh();
  void EndEdit();

  std::string text_;
  std::string composition_;
  bool focused_ = false;
};

}  // namespace engine

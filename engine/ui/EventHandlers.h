#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Components implement the events they care about; the event system finds the first one on the hit
// object or its parents, so a label on a button passes its touches to the button.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Keyboard and IME input for the focused control.
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const char* utf8) = 0;
  virtual void OnTextEditing(const char* composition) = 0;
  virtual void OnKey(int key) = 0;  // UIKey
  virtual void OnDeselect() = 0;
};

// Keys a text field cares about, independent of the window layer's key codes.
enum UIKey {
  kUIKeyBackspace = 1,
  kUIKeyReturn = 2,
  kUIKeyEscape = 3,
  kUIKeyLeft = 4,
  kUIKeyRight = 5,
  kUIKeyDelete = 6
};

}  // namespace engine

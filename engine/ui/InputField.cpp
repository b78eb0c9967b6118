#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Counts the bytes that are not UTF-8 continuations (10xxxxxx), so a two-byte "é" counts once.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Drops continuation bytes up to and including their lead byte, so a character is never cut in
// half.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

void InputField::setText(std::string text) {
  if (characterLimit > 0) {
    while (CodePoints(text) > static_cast<size_t>(characterLimit)) PopCodePoint(text);
  }
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || focused_) return;
  EventSystem* events = EventSystem::Find();
  if (events == nullptr) return;
  focused_ = true;
  events->SetSelected(gameObject());
  if (events->onTextInputActive) events->onTextInputActive(true);
  Refresh();
}

void InputField::OnTextInput(const char* utf8) {
  if (!focused_) return;
  composition_.clear();
  std::string next = text_ + utf8;
  // Line breaks never enter a one-line field, even pasted ones.
  std::erase_if(next, [](char c) { return c == '\n' || c == '\r'; });
  const bool tooLong = characterLimit > 0 && CodePoints(next) > static_cast<size_t>(characterLimit);
  // setText keeps what fits.
  setText(std::move(next));
  Refresh();
  if (tooLong) onLimitReached.Invoke();
}

void InputField::OnTextEditing(const char* composition) {
  if (!focused_) return;
  composition_ = composition;
  Refresh();
}

void InputField::OnKey(int key) {
  if (!focused_) return;
  if (key == kUIKeyBackspace && composition_.empty()) {
    std::string next = text_;
    PopCodePoint(next);
    setText(std::move(next));
  } else if (key == kUIKeyReturn || key == kUIKeyEscape) {
    // The Enter that ends the edit must not also reach the arrow-key navigation, which would press the
    // field again and reopen it, leaving no way to move on with the keys.
    if (FocusNavigator* keys = FocusNavigator::Find()) keys->ClaimKeysThisFrame();
    if (EventSystem* events = EventSystem::Find())
      events->SetSelected(nullptr);
    else
      EndEdit();
  }
}

void InputField::OnDeselect() {
  EndEdit();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the callbacks, so a nested EndEdit returns early and onEndEdit fires once per
  // focus.
  focused_ = false;
  composition_.clear();
  if (EventSystem* events = EventSystem::Find(); events != nullptr && events->onTextInputActive)
    events->onTextInputActive(false);
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::Refresh() {
  if (textComponent != nullptr) {
    // Shown for the first 0.6 of each second, in unscaled time.
    bool caretOn = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.6f;
    // Escaped so that typed markup appears as plain characters.
    std::string shown = RichText::Escape(text_);
    if (!composition_.empty()) shown += "<color=#7a7a7a>" + RichText::Escape(composition_) + "</color>";
    if (caretOn) shown += "|";
    textComponent->richText = true;
    textComponent->setText(std::move(shown));
  }
  if (placeholder != nullptr) {
    bool show = text_.empty() && composition_.empty() && !focused_;
    if (placeholder->enabled() != show) placeholder->setEnabled(show);
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Redrawn each frame while focused, or the caret would not blink.
  if (focused_) Refresh();
}

}  // namespace engine

#pragma once

#include <optional>
#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be placed on the clipboard.
  virtual bool SetText(const std::string& text) = 0;
  // The clipboard's text, or nothing when it holds none or cannot be read.
  virtual std::optional<std::string> GetText() = 0;
};

// The desktop clipboard through SDL; needs SDL's video subsystem, which the window brings up. Without
// it (headless) every call fails and says so.
class SdlClipboard : public Clipboard {
 public:
  bool SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
};

}  // namespace platform

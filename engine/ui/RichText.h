#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The small markup our labels understand: <b>…</b>, <color=#rrggbb[aa]>…</color> (or a colour name),
// <size=N>…</size>, and the entities &lt; &gt; &amp;. Anything else is shown as written.
struct RichTextRun {
  std::string text;
  glm::vec4 color{1.0f};
  float size = 0.0f;  // 0: the label's own size
  bool bold = false;
};

class RichText {
 public:
  // Splits markup into runs, starting from the label's own colour and weight.
  static std::vector<RichTextRun> Parse(std::string_view markup, glm::vec4 baseColor, bool baseBold);
  // Makes outside text (a player name, a server message) show exactly as typed inside rich text.
  static std::string Escape(std::string_view text);
  // The visible characters of some markup, without tags.
  static std::string PlainText(std::string_view markup);
  static std::optional<glm::vec4> ParseColor(std::string_view value);
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

// Where a line of text may wrap. The Unicode line-breaking rules (through ICU) with Japanese broken
// between phrases rather than between any two characters, so 記録の|アップロード wraps as a reader
// expects; on top of them a katakana word and a number with its unit (17秒, 120m) are never split.
class LineBreaks {
 public:
  // One flag a character: true where a line may start at that character (index 0 is always false).
  static std::vector<bool> Opportunities(const std::u32string& text);
  // Whether a word too wide for any line may be cut between these two characters: not inside a katakana
  // word or a number with its unit, and not before punctuation that cannot start a line.
  static bool MayCut(char32_t before, char32_t after);
};

}  // namespace engine

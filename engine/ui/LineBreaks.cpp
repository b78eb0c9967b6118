#include "engine/ui/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace engine {

namespace {

bool IsKatakana(char32_t ch) {
  return (ch >= 0x30A0 && ch <= 0x30FF) || (ch >= 0x31F0 && ch <= 0x31FF) || (ch >= 0xFF66 && ch <= 0xFF9F);
}

bool IsDigit(char32_t ch) {
  return (ch >= U'0' && ch <= U'9') || (ch >= 0xFF10 && ch <= 0xFF19);
}

bool IsSpace(char32_t ch) {
  return ch == U' ' || ch == U'\n' || ch == U'\t' || ch == 0x3000;
}

// A katakana word, and a number with what follows it (its unit, its decimals).
bool KeptTogether(char32_t before, char32_t after) {
  return (IsKatakana(before) && IsKatakana(after)) || (IsDigit(before) && !IsSpace(after));
}

// One iterator a thread, made once: strict line rules (no small kana or long-vowel mark at a line's
// start) and phrase-wise wrapping of Japanese.
icu::BreakIterator* Iterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict;lw=phrase"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

}  // namespace

std::vector<bool> LineBreaks::Opportunities(const std::u32string& text) {
  std::vector<bool> out(text.size(), false);
  if (text.size() < 2) return out;
  icu::UnicodeString u16;
  std::vector<size_t> characterAt;  // UTF-16 index → character index
  for (size_t i = 0; i < text.size(); ++i) {
    const auto units = static_cast<size_t>(text[i] > 0xFFFF ? 2 : 1);
    characterAt.insert(characterAt.end(), units, i);
    u16.append(static_cast<UChar32>(text[i]));
  }
  characterAt.push_back(text.size());
  if (icu::BreakIterator* it = Iterator()) {
    it->setText(u16);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) {
      const size_t i = characterAt[static_cast<size_t>(p)];
      if (i > 0 && i < text.size()) out[i] = true;
    }
  } else {
    // No line rules to be had: spaces are the only breaks.
    for (size_t i = 1; i < text.size(); ++i) out[i] = IsSpace(text[i - 1]) && !IsSpace(text[i]);
  }
  for (size_t i = 1; i < text.size(); ++i)
    if (KeptTogether(text[i - 1], text[i])) out[i] = false;
  return out;
}

bool LineBreaks::MayCut(char32_t before, char32_t after) {
  static constexpr char32_t kNoLineStart[] = {U'。', U'、', U'」', U'』', U'）', U'！', U'？', U'ー', U'…',
                                              U'ゃ', U'ゅ', U'ょ', U'っ', U'.',  U',',  U'!',  U'?',  U')'};
  if (std::find(std::begin(kNoLineStart), std::end(kNoLineStart), after) != std::end(kNoLineStart))
    return false;
  return !KeptTogether(before, after);
}

}  // namespace engine

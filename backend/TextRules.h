#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace backend {

// Plain decimal as the game writes integers: an optional "-" and digits, nothing else (no spaces,
// no "+", no leading zeros trick needed). Empty when the text is not that or does not fit.
std::optional<int64_t> ParseDecimal(std::string_view text);

// Course ids travel as four digits, e.g. "0003".
bool IsTrackId(std::string_view text);

// Number of code points when `text` is well-formed UTF-8 with no control characters and no
// bidirectional marks, embeddings, overrides or isolates; empty otherwise.
// Names and race messages end up on other players' screens, so both rules apply to them.
std::optional<size_t> CountPrintableCodePoints(std::string_view text);

// True when the text holds nothing but white space.
bool IsBlank(std::string_view text);

}  // namespace backend

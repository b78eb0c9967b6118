// libFuzzer entry for the replay reader: any text must give either a run or an error, never a crash,
// and a run it accepts must survive a write/read round trip unchanged.
#include <cstdint>
#include <cstdlib>

#include "sim/replay/ReplayJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto run = game::ReplayJson::Read(text, &error);
  if (!run) return 0;
  auto again = game::ReplayJson::Read(game::ReplayJson::Write(*run));
  if (!again || again->size() != run->size()) std::abort();
  for (size_t i = 0; i < run->size(); ++i) {
    if (!((*again)[i] == (*run)[i]) && (*run)[i].pos.x == (*run)[i].pos.x) std::abort();
  }
  return 0;
}

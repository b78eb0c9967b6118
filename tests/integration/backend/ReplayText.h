#pragma once

#include <string>

namespace backend::test {

// A run in the game's replay format: samples every 11 frames (about 0.18 s) until `lastTime`.
inline std::string ReplayText(double lastTime) {
  std::string text = "[";
  int frame = 11;
  for (double time = 0.183;; time += 0.183, frame += 11) {
    const bool last = time >= lastTime;
    if (last) time = lastTime;
    if (text.size() > 1) text += ",";
    text += R"({"time":)" + std::to_string(time) + R"(,"frame":)" + std::to_string(frame) +
            R"(,"pos":{"x":)" + std::to_string(frame * 0.01) +
            R"(,"y":0.0,"z":-3.5},"angleY":90.0,"status":)" + std::to_string(frame % 4 == 0 ? 8 : 0) + "}";
    if (last) break;
  }
  return text + "]";
}

}  // namespace backend::test

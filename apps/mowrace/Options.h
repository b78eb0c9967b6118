#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player (or a developer, a test, CI) asked for on the command line.
struct Options {
  bool headless = false;
  std::optional<int> frames;  // exit after this many frames
  std::string screenshot;     // write the last frame here
  std::string profile;        // a separate player, e.g. for a second window
  std::string race;           // start straight in this course's race
  bool autopilot = false;
  bool fullscreen = false;
  bool help = false;
};

// Parses argv; on a bad argument returns nothing and puts the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app

#pragma once

#include <optional>
#include <string>
#include <utility>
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
  std::optional<std::pair<int, int>> size;  // window width and height asked for
  bool stats = false;                       // log the frame statistics once a second
  bool help = false;
  // A link the game was opened with ("mowrace://challenge?user_id=1&track_id=3"), as given.
  std::string link;
  // Scripted runs (--headless, --frames) are copies of their own; this makes one take part in the
  // single-instance hand-over all the same, as a player's copy does.
  bool singleInstance = false;
};

// Parses argv; on a bad argument returns nothing and puts the reason in `error`.
// Whether this run is the one copy of the player's game: a player's windowed run, or any run asked to.
bool IsSingleInstance(const Options& options);

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app

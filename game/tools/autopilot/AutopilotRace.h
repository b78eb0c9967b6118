#pragma once

#include <array>
#include <ostream>
#include <string>

namespace game {

// What an autopilot race came to.
struct AutopilotResult {
  bool loaded = false;    // the course scene and its data were found
  bool finished = false;  // the goal after the last lap, or for cut-all the end of the race
  bool cutAll = false;
  int laps = 0;
  std::array<float, 3> lapRecords{0.0f, 0.0f, 0.0f};
  float total = 0.0f;  // sum of the lap times; for cut-all, the seconds driven
  int score = 0;
  int scoreMax = 0;
  int frames = 0;
  // The step inputs the race recorded (sim::InputRecord text), as they would go up with its record.
  std::string inputJson;
  std::string error;
};

struct AutopilotOptions {
  float frameTime = 1.0f / 60.0f;
  // Every this many frames one frame takes `stallTime` instead (a machine that stutters); 0: never.
  int stallEvery = 0;
  float stallTime = 0.0f;
  // Simulated seconds after which a race that has not finished is given up.
  float giveUpAfter = 300.0f;
};

// Loads the course scene `trackName` into the running engine, puts the race's mower at the course's
// start and lets the autopilot drive the whole race, one engine frame at a time. The course scene is
// unloaded again afterwards. Loads the data tables first when nobody has.
AutopilotResult RunAutopilot(const std::string& trackName, const AutopilotOptions& options = {});

// The headless "--race TrackNNNN --autopilot" run: prints each lap time and the total in the game's
// time format and returns 0 when the race finished, non-zero otherwise.
int RunAutopilotRace(const std::string& trackName, std::ostream& out);

}  // namespace game

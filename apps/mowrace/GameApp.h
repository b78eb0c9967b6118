#pragma once

#include "apps/mowrace/Options.h"

namespace app {

// Builds the base scene, boots the game and runs the frame loop until the window closes or the
// requested number of frames has run. Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app

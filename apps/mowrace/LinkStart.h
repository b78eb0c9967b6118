#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "apps/mowrace/Options.h"
#include "platform/links/LinkIntake.h"

namespace app {

// How this copy of the game starts with respect to links: it runs (with the links it will deliver),
// or another copy already runs and has been handed this one's link, and this copy ends.
struct LinkStart {
  std::unique_ptr<platform::LinkIntake> intake;  // set when this copy runs
  std::optional<int> exitCode;                   // set when it ends here
};

// Claims the single-instance channel of the player whose state lives in `profileDirectory` (when the
// run is a single-instance one) and queues the command line's link. Reports on stderr what it did.
LinkStart StartLinks(const Options& options, const std::filesystem::path& profileDirectory);

}  // namespace app

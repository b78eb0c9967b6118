#pragma once

#include <string>
#include <vector>

namespace mowrace::test {

// What a player meets on the screen as laid out now, read from the UI's rectangles: controls that
// cover each other, controls that leave the screen's safe area, labels whose text needs more room
// than their box. Only what the player can reach is looked at: the top-most dialog and the bars that
// share the screen with it (a dialog covers what lies under it on purpose), active, visible and
// interactable controls, and what a scroll area's mask lets through.
struct LayoutAudit {
  std::vector<std::string> problems;

  // Audits every live canvas; each problem names `screen` and the objects by their path.
  static LayoutAudit OfScreen(const std::string& screen);
};

}  // namespace mowrace::test

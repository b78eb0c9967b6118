#pragma once

#include <optional>
#include <string_view>

#include "game/race/Medals.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The medal this run earned, drawn beside its time on the result ("Panel/Times/Medal" with "Icon" and
// "Label"): gold, silver or bronze by the course's mission times, a pale one saying "No medal" when the
// run was slower than every target, and nothing on a course without missions.
namespace ResultMedal {

// This run's time in seconds: the race's own lap total while the race is loaded under the result, else
// read back from its time text ("01:07:250"); nullopt when neither is there.
std::optional<float> RunSeconds(std::string_view timeText);
// Shows the medal of `seconds` on course `courseId` in the result view `root`; the medal's element for
// its entrance, or null when nothing is shown.
engine::RectTransform* Fill(engine::GameObject& root, int courseId, std::optional<float> seconds);
// The medal `root` shows (None: the pale "No medal"); nullopt when it shows none at all.
std::optional<Medal> Shown(engine::GameObject& root);

}  // namespace ResultMedal

}  // namespace game

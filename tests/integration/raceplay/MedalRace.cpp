#include "tests/integration/raceplay/MedalRace.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/data/CourseDataTable.h"
#include "game/race/Main.h"
#include "game/race/MedalPace.h"
#include "game/race/RaceView.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace mowrace::test {

game::RaceData TableCourseRace(int courseId) {
  // The race keeps a pointer to its record; the table is read once for the whole test program.
  static const game::CourseDataTable table = [] {
    game::CourseDataTable t =
        game::CourseDataTable::LoadFromJson(*engine::Resources::LoadText("Data/CourseDataTable"));
    t.Init();
    return t;
  }();
  game::RaceData data;
  data.courseData = table.GetByCourseId(courseId);
  data.trackSceneName = data.courseData->sceneName;
  return data;
}

game::MedalPace* LapBoxMedalLine(RaceHarness& h, const char* box) {
  game::Main* main = h.main();
  if (main == nullptr || !main->raceView) return nullptr;
  engine::Transform* line = main->raceView->gameObject()->transform().Find(std::string(box) + "/Medal");
  return line != nullptr ? line->gameObject()->GetComponent<game::MedalPace>() : nullptr;
}

}  // namespace mowrace::test

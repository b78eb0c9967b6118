#include "tests/unit/mower/MowerFixture.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/race/CourseSceneBuilder.h"
#include "sim/course/CourseFile.h"

namespace mowertest {

// Tests also write these values as plain numbers, such as 0.95 or 12, so a change here must be
// carried over to them.
game::LawnMowerData TestRecord() {
  game::LawnMowerData d;
  d.MODEL_NAME = "Test";
  d.LAWN_MOWER_ID = 1;
  d.SPEED_MAX = 8.0f;
  d.BOOST_SPEED_MAX = 12.0f;
  d.BACK_SPEED_MAX = -3.0f;
  d.SPEED_ADD = 0.1f;
  d.BOOST_SPEED_ADD = 0.2f;
  d.BRAKE_COEFF = 0.9f;
  d.GRASS_BRAKE_COEFF = 0.95f;
  d.STEERING_MAX = 100.0f;
  d.STEERING_DRIFT_MAX = 140.0f;
  d.STEERING_REGIST_COEFF = 0.5f;
  d.STEERING_DRIFT_REGIST_COEFF = 0.1f;
  d.REGIST_GROUND = 0.99f;
  d.STEERING_ADD = 4.0f;
  d.STEERING_DRIFT_ADD = 3.0f;
  d.STEERING_REGIST_ANGLE = 60.0f;
  d.STEERING_REGIST_SPEED = 5.0f;
  d.DRIFT_INTERVAL = 2.0f;
  return d;
}

void MowerFixture::SetUp() {
  scene = &engine.baseScene();
  engine::GameObject* mowerObject = engine::GameObject::Create("LawnMower", nullptr, scene);
  mower = mowerObject->AddComponent<game::LawnMower>();
  mower->Setup(record, game::TuningLevels{2, 2, 0}, false, false);
}

void MowerFixture::MakeField(const std::vector<std::string>& rows) {
  std::string text = "type TimeAttack\npoint0 0 0 1 1\npoint1 0 0 1 1\npoint2 0 0 1 1\ngoal 0 0 1 1\n";
  text += fmt::format("grid {} {}\n", rows.front().size(), rows.size());
  for (const auto& r : rows) text += r + "\n";
  game::CourseSceneBuilder::Build(game::CourseFile::Parse(text, "test.course"), *scene);
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    if (root->name() == "Stage" && stage == nullptr) stage = root->GetComponent<game::Stage>();
    if (root->name() == "Main" && main == nullptr) main = root->GetComponent<game::Main>();
  }
  stage->BuildFields(glm::vec3(0.5f, 0.0f, 0.5f), stage->width, stage->height, stage->size);
  mower->stage = stage;
  main->SetMower(mower);
}

void MowerFixture::Place(glm::vec3 position, float yawDegrees) {
  mower->transform().setPosition(position);
  mower->transform().setRotation(engine::EulerToQuat(glm::vec3(0.0f, yawDegrees, 0.0f)));
}

game::FieldObject* MowerFixture::Cell(int x, int z) const {
  return stage->GetField(glm::vec3(x + 0.5f, 0.0f, z + 0.5f));
}

}  // namespace mowertest

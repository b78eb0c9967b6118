#include "game/race/CourseSceneBuilder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/course/BoostGrass.h"
#include "game/course/BoxZone.h"
#include "game/course/Fence.h"
#include "game/course/FieldLayers.h"
#include "game/course/Grass.h"
#include "game/course/MapTile.h"
#include "game/course/Stage.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "sim/course/CourseFormatError.h"
#include "sim/race/LapRule.h"

namespace game {

namespace {

BoxZone* MakeZone(const char* name, const CourseFile::Zone& z, engine::GameObject* parent) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  // The same box the server counts laps with when it re-drives a run.
  const sim::ZoneBox box = sim::ZoneBox::FromCells(z);
  const glm::vec3 lo = box.min;
  const glm::vec3 hi = box.max;
  object->transform().setPosition((lo + hi) * 0.5f);
  auto* zone = object->AddComponent<BoxZone>();
  zone->size = hi - lo;
  return zone;
}

FieldObject* MakeCell(char c, engine::GameObject* stage) {
  const char* name = nullptr;
  int layer = 0;
  switch (c) {
    case CourseFile::GRASS:
      name = "Grass";
      layer = FieldLayers::GRASS_LAYER;
      break;
    case CourseFile::BOOST_GRASS:
      name = "BoostGrass";
      layer = FieldLayers::BOOST_GRASS_LAYER;
      break;
    case CourseFile::ENERGY_GRASS:
      name = "EnergyGrass";
      layer = FieldLayers::ENERGY_GRASS_LAYER;
      break;
    case CourseFile::FENCE:
      name = "Fence";
      layer = FieldLayers::OBSTACLE_LAYER;
      break;
    default:
      return nullptr;
  }
  engine::GameObject* object = engine::GameObject::Create(name, stage);
  object->setLayer(layer);
  if (c == CourseFile::BOOST_GRASS) return object->AddComponent<BoostGrass>();
  if (c == CourseFile::FENCE) return object->AddComponent<Fence>();
  return object->AddComponent<Grass>();
}

}  // namespace

void CourseSceneBuilder::Register() {
  FieldLayers::Define();
  engine::SceneManager::AddSceneSource(&CourseSceneBuilder::Source);
}

bool CourseSceneBuilder::Source(std::string_view name, engine::Scene& scene) {
  if (!name.starts_with("Track") || !CourseFile::Exists(name)) return false;
  try {
    Build(CourseFile::Load(name), scene);
    return true;
  } catch (const CourseFormatError& e) {
    engine::Debug::LogError("{}", e.what());
    return false;
  }
}

void CourseSceneBuilder::Build(const CourseFile& course, engine::Scene& scene) {
  FieldLayers::Define();
  engine::GameObject* mainObject = engine::GameObject::Create("Main", nullptr, &scene);
  engine::GameObject* stageObject = engine::GameObject::Create("Stage", nullptr, &scene);
  engine::GameObject* pointObject = engine::GameObject::Create("Point", nullptr, &scene);

  auto* stage = stageObject->AddComponent<Stage>();
  stage->Set(course.width, course.height, course.size);
  for (int z = 0; z < course.height; ++z) {
    for (int x = 0; x < course.width; ++x) {
      const char c = course.CellAt(x, z);
      const glm::vec3 centre(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f);
      if (CourseFile::IsDecoration(c)) {
        engine::GameObject* tile = engine::GameObject::Create("MapTile", stageObject);
        tile->setLayer(FieldLayers::MAP_TILE_LAYER);
        tile->transform().setPosition(centre);
        tile->AddComponent<MapTile>()->kind = c;
        continue;
      }
      FieldObject* cell = MakeCell(c, stageObject);
      if (cell == nullptr) continue;
      cell->transform().setPosition(centre);
      cell->CalculateIndex();
      stage->fieldObjectList.emplace_back(cell);
    }
  }

  auto* point = pointObject->AddComponent<Point>();
  point->point0 = MakeZone("Point0", course.points[0], pointObject);
  point->point1 = MakeZone("Point1", course.points[1], pointObject);
  point->point2 = MakeZone("Point2", course.points[2], pointObject);
  point->goal = MakeZone("Goal", course.goal, pointObject);

  auto* main = mainObject->AddComponent<Main>();
  main->gameType = course.gameType;
  main->stage = stage;
  main->point = point;
}

}  // namespace game

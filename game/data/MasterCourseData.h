#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// Master form of a course's scene and start positions. The running game reads these from the course
// data table.
struct MasterCourseData : MasterElement<int> {
  std::string sceneName;
  int uiType = 0;
  float rotationY = 0.0f;
  float posX = 0.0f, posY = 0.0f, posZ = 0.0f;
  float vs0PosX = 0.0f, vs0PosY = 0.0f, vs0PosZ = 0.0f;
  float vs1PosX = 0.0f, vs1PosY = 0.0f, vs1PosZ = 0.0f;
  // Copies of the float triples above, made only in the full constructor; changing posX later does
  // not change pos.x.
  glm::vec3 pos{0.0f};
  glm::vec3 vs0Pos{0.0f};
  glm::vec3 vs1Pos{0.0f};

  MasterCourseData() = default;
  MasterCourseData(int id, std::string sceneName, int uiType, float rotationY, float posX, float posY,
                   float posZ, float vs0PosX, float vs0PosY, float vs0PosZ, float vs1PosX, float vs1PosY,
                   float vs1PosZ)
      : MasterElement(id),
        sceneName(std::move(sceneName)),
        uiType(uiType),
        rotationY(rotationY),
        posX(posX),
        posY(posY),
        posZ(posZ),
        vs0PosX(vs0PosX),
        vs0PosY(vs0PosY),
        vs0PosZ(vs0PosZ),
        vs1PosX(vs1PosX),
        vs1PosY(vs1PosY),
        vs1PosZ(vs1PosZ),
        pos(posX, posY, posZ),
        vs0Pos(vs0PosX, vs0PosY, vs0PosZ),
        vs1Pos(vs1PosX, vs1PosY, vs1PosZ) {}

  static MasterCourseData FromJson(const nlohmann::json& j) {
    int id = 0, uiType = 0;
    std::string sceneName;
    float f[10] = {};
    // The order must match the constructor's float parameters, since values travel by index: f[0]
    // is rotationY, f[1] to f[3] the position, f[4] to f[6] vs0 and f[7] to f[9] vs1. With
    // "vs0PosY" at index 5, its value becomes vs0Pos.y.
    static constexpr const char* kFloats[] = {"rotationY", "posX",    "posY",    "posZ",    "vs0PosX",
                                              "vs0PosY",   "vs0PosZ", "vs1PosX", "vs1PosY", "vs1PosZ"};
    ReadNumber(j, "id", id);
    ReadField(j, "sceneName", sceneName);
    ReadNumber(j, "uiType", uiType);
    for (int i = 0; i < 10; ++i) ReadNumber(j, kFloats[i], f[i]);
    return MasterCourseData(id, std::move(sceneName), uiType, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                            f[8], f[9]);
  }
};

}  // namespace game

#include "sim/race/RaceBook.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "sim/base/JsonRead.h"

namespace sim {

namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  nlohmann::json j = nlohmann::json::parse(ReadText(file), nullptr, false);
  if (j.is_discarded()) throw std::runtime_error(file.string() + ": not JSON");
  return j;
}

// Course table values read as the game reads them, so the start is the same float.
constexpr game::NumberRange<float> kPositionRange{-1000.0f, 1000.0f};
constexpr game::NumberRange<float> kAngleRange{-360.0f, 360.0f};
constexpr int RACE_TYPE_ONE_WAY = 1;

}  // namespace

RaceBook RaceBook::Load(const std::filesystem::path& assetDir) {
  RaceBook book;
  const std::filesystem::path mowerFile = assetDir / "Data" / "LawnMowerDataTable.json";
  const std::filesystem::path courseFile = assetDir / "Data" / "CourseDataTable.json";
  try {
    const nlohmann::json mowers = ReadJson(mowerFile);
    const auto& list = mowers.at("lawnMowerDataList");
    if (!list.is_array() || list.empty()) throw std::runtime_error("no mower records");
    const game::LawnMowerData mower = game::LawnMowerData::FromJson(list.front());
    book.mowerId_ = mower.LAWN_MOWER_ID;

    const nlohmann::json courses = ReadJson(courseFile);
    for (const auto& c : courses.at("courseDataList")) {
      const std::string scene = c.at("sceneName").get<std::string>();
      RaceSetup setup;
      setup.mower = mower;
      setup.startPosition = game::ReadVec3Field(c, "postion", kPositionRange);
      setup.startYaw = game::ReadVec3Field(c, "rotation", kAngleRange).y;
      setup.laps = c.value("raceType", 0) == RACE_TYPE_ONE_WAY ? 1 : 3;
      const std::filesystem::path file = assetDir / "Courses" / (scene + ".course");
      setup.course = game::CourseFile::Parse(ReadText(file), file.string());
      book.races_.emplace(scene, std::move(setup));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(assetDir.string() + ": the race data cannot be read: " + e.what());
  }
  return book;
}

const RaceSetup* RaceBook::Find(const std::string& sceneName) const {
  const auto it = races_.find(sceneName);
  return it == races_.end() ? nullptr : &it->second;
}

}  // namespace sim

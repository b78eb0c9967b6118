#include "game/screens/result/ResultSplits.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichText.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/race/Main.h"
#include "game/race/SplitTracker.h"
#include "game/services/Utility.h"

namespace game::ResultSplits {

namespace {

constexpr glm::vec4 kBeat{0.18f, 0.49f, 0.12f, 1.0f};
constexpr glm::vec4 kBeaten{0.75f, 0.22f, 0.17f, 1.0f};
constexpr glm::vec4 kEven{0.23f, 0.23f, 0.23f, 1.0f};

UIText* TextAt(engine::GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  return t != nullptr ? t->gameObject()->GetComponent<UIText>() : nullptr;
}

std::string LapLine(const Main& race) {
  const int laps = race.raceData.GetLapCount();
  // A one-lap course's lap is its time, which the result already shows.
  if (laps < 2) return "";
  std::string line;
  int best = 0;
  for (int lap = 0; lap < laps; ++lap) {
    const float t = race.lapRecords[static_cast<size_t>(lap)];
    if (t < race.lapRecords[static_cast<size_t>(best)]) best = lap;
    if (!line.empty()) line += "   ";
    line += fmt::format(fmt::runtime(Localize("race_result_lap")), lap + 1, Utility::GetTimeString(t));
  }
  return line + "   " + fmt::format(fmt::runtime(Localize("race_result_best_lap")), best + 1);
}

}  // namespace

void Fill(engine::GameObject& root) {
  UIText* laps = TextAt(root, "Panel/Splits/Laps");
  UIText* verdict = TextAt(root, "Panel/Splits/Verdict");
  const Main* race = engine::FindObjectOfType<Main>();
  if (laps != nullptr) laps->setText(race != nullptr ? LapLine(*race) : "");
  if (verdict == nullptr) return;
  verdict->setText("");
  const SplitTracker* splits = engine::FindObjectOfType<SplitTracker>();
  const std::optional<float> gap = splits != nullptr ? splits->FinalGap() : std::nullopt;
  if (!gap) return;
  const std::string name = engine::RichText::Escape(splits->ghostName());
  const std::string by = fmt::format("{:.3f}", std::fabs(*gap));
  if (by == "0.000") {
    verdict->setText(fmt::format(fmt::runtime(Localize("race_result_ghost_even")), name));
    verdict->color = kEven;
  } else if (*gap < 0.0f) {
    verdict->setText(fmt::format(fmt::runtime(Localize("race_result_beat_ghost")), name, by));
    verdict->color = kBeat;
  } else {
    verdict->setText(fmt::format(fmt::runtime(Localize("race_result_ghost_faster")), name, by));
    verdict->color = kBeaten;
  }
}

}  // namespace game::ResultSplits

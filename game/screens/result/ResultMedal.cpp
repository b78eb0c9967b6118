#include "game/screens/result/ResultMedal.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/race/Main.h"
#include "game/race/MedalArt.h"

namespace game::ResultMedal {

namespace {

engine::GameObject* Find(engine::GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  return t != nullptr ? t->gameObject() : nullptr;
}

}  // namespace

std::optional<float> RunSeconds(std::string_view timeText) {
  if (engine::Engine::HasCurrent())
    if (const Main* race = engine::FindObjectOfType<Main>(); race != nullptr && race->LapTotal() > 0.0f)
      return race->LapTotal();
  // "mm:ss:mmm", as the race writes it.
  int parts[3] = {0, 0, 0};
  const char* at = timeText.data();
  const char* end = at + timeText.size();
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    if (error != std::errc() || (i < 2 && (next == end || *next != ':'))) return std::nullopt;
    at = i < 2 ? next + 1 : next;
  }
  if (at != end) return std::nullopt;
  return static_cast<float>(parts[0] * 60 + parts[1]) + static_cast<float>(parts[2]) / 1000.0f;
}

engine::RectTransform* Fill(engine::GameObject& root, int courseId, std::optional<float> seconds) {
  engine::GameObject* group = Find(root, "Panel/Times/Medal");
  engine::GameObject* icon = Find(root, "Panel/Times/Medal/Icon");
  engine::GameObject* label = Find(root, "Panel/Times/Medal/Label");
  if (group == nullptr || icon == nullptr || label == nullptr) return nullptr;
  const MedalTargets targets = Medals::ForCourse(courseId);
  if (targets.empty() || !seconds) {
    group->SetActive(false);
    return nullptr;
  }
  const Medal medal = Medals::Earned(targets, *seconds);
  group->SetActive(true);
  if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = MedalArt::Get(medal);
  if (auto* text = label->GetComponent<UIText>()) {
    text->setText(medal == Medal::None
                      ? Localize(Medals::TextKey(medal))
                      : fmt::format(fmt::runtime(Localize("medal_named")), Localize(Medals::TextKey(medal))));
    text->color = MedalArt::InkColor(medal);
  }
  return group->GetComponent<engine::RectTransform>();
}

std::optional<Medal> Shown(engine::GameObject& root) {
  engine::GameObject* group = Find(root, "Panel/Times/Medal");
  engine::GameObject* icon = Find(root, "Panel/Times/Medal/Icon");
  if (group == nullptr || icon == nullptr || !group->activeSelf()) return std::nullopt;
  const auto* image = icon->GetComponent<engine::Image>();
  for (Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze, Medal::None})
    if (image != nullptr && image->sprite == MedalArt::Get(medal)) return medal;
  return std::nullopt;
}

}  // namespace game::ResultMedal

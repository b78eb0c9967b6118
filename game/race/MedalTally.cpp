#include "game/race/MedalTally.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/UIText.h"
#include "game/race/Medals.h"

namespace game::MedalTally {

namespace {

engine::GameObject* Row(engine::GameObject& root) {
  engine::Transform* t = root.transform().Find("Panel/Medals");
  return t != nullptr ? t->gameObject() : nullptr;
}

void SetCount(engine::GameObject& row, const char* path, int count) {
  engine::Transform* t = row.transform().Find(path);
  if (auto* text = t != nullptr ? t->gameObject()->GetComponent<UIText>() : nullptr)
    text->setText(fmt::format("×{}", count));
}

}  // namespace

void ShowForPlayer(engine::GameObject& root) {
  engine::GameObject* row = Row(root);
  if (row == nullptr) return;
  const MedalCount count = Medals::CountBest();
  SetCount(*row, "Gold/Count", count.gold);
  SetCount(*row, "Silver/Count", count.silver);
  SetCount(*row, "Bronze/Count", count.bronze);
  row->SetActive(true);
}

void Hide(engine::GameObject& root) {
  if (engine::GameObject* row = Row(root)) row->SetActive(false);
}

}  // namespace game::MedalTally

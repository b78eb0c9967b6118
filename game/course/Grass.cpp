/*
 * Switches a patch between its uncut and mown looks, skipping a missing child, and records the
 * state in alreadyCut.
 */
#include "game/course/Grass.h"

namespace game {

void Grass::Init() {
  ShowCut(false);
  alreadyCut = false;
}

void Grass::Cut() {
  ShowCut(true);
  alreadyCut = true;
}

void Grass::ShowCut(bool cut) {
  if (engine::GameObject* uncut = grass.get()) uncut->SetActive(!cut);
  if (engine::GameObject* mown = grassCut.get()) mown->SetActive(cut);
}

}  // namespace game

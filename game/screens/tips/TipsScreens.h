#pragma once

namespace game {

// The tips view class and the painter of the tips pictures. Safe to call more than once.
void RegisterTipsScreens();
// The painter of the tips pictures under "Image/Tips/" (TipsPictures).
void RegisterTipsPictures();

}  // namespace game

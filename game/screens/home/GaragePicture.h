#pragma once

namespace game {

// The garage wall behind the turntable, painted in code: plank walls with a green skirting, the open
// door onto a striped lawn under a blue sky, a pegboard of tools on the left, a shelf of cans on the
// right, and a concrete floor whose joints run towards the turntable. Made to be seen from the garage
// camera, whose floor line sits a little above the upper third of the picture. The painting itself is
// kept out of this header: its picture type shares its name with the UI's image control.
class GaragePicture {
 public:
  static constexpr int WIDTH = 960;
  static constexpr int HEIGHT = 540;
  // Where the wall meets the floor, as a share of the height from the top.
  static constexpr float FLOOR_LINE = 0.40f;

  // Makes "Image/garage" this picture (through PaintedPictures).
  static void Register();
};

}  // namespace game

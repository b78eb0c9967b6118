#pragma once

namespace game {

// Makes "Image/<imagePath>" load the course's preview (see CoursePreview) through engine::Resources, as
// an engine::PixelImage and as a UI sprite; a path with a painter (PaintedPictures) gets the painted picture,
// and any other image path loads the picture file of that name. Kept
// apart from CoursePreview.h so that code which only needs the registration stays light.
class CoursePreviewAssets {
 public:
  static void Register();
};

}  // namespace game

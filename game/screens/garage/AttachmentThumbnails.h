#pragma once

namespace game {

// The dressing room's pictures of the attachments, "Decoration/thumbnail/<thumbnailName>", drawn from
// each attachment's own model by a small software renderer (lit low-poly faces, depth-tested, on a
// transparent ground), so a new attachment needs no drawn art and the pictures are the same headless,
// in tests and under any GL driver.
class AttachmentThumbnails {
 public:
  static constexpr int SIZE = 256;

  // Adds the painter for the thumbnail folder to PaintedPictures (ask it for
  // "Decoration/thumbnail/<name>"); a name with no model gives no picture. Safe to call more than once.
  static void Register();
};

}  // namespace game

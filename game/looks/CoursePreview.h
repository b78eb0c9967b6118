#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/render/ImageIO.h"
#include "game/looks/CourseTheme.h"
#include "sim/course/CourseFile.h"

namespace game {

// The course carousel's picture of a course: its grid seen from straight above, in the colours of the
// theme its grade wears. The grid keeps its aspect and sits in the middle of a fixed-size picture; the
// bands left over show the theme's border land, as the race does around the course.
class CoursePreview {
 public:
  static constexpr int WIDTH = 512;
  static constexpr int HEIGHT = 288;

  // Shared by every theme, as on the course itself: the grass, the boost pads and the energy grass.
  static constexpr glm::vec4 GRASS{0.36f, 0.80f, 0.22f, 1.0f};
  static constexpr glm::vec4 GRASS_STRIPE{0.31f, 0.71f, 0.19f, 1.0f};  // every other row, as mown
  static constexpr glm::vec4 BOOST{1.0f, 0.50f, 0.10f, 1.0f};
  static constexpr glm::vec4 ENERGY{0.30f, 0.85f, 1.0f, 1.0f};
  static constexpr glm::vec4 GOAL_DARK{0.10f, 0.10f, 0.12f, 1.0f};
  static constexpr glm::vec4 GOAL_LIGHT{0.97f, 0.97f, 0.97f, 1.0f};

  // Where the grid lies in the picture: cell (x, z) covers pixels from left + x * scale and, since the
  // picture's top row is the north edge, top + (height - 1 - z) * scale.
  struct Layout {
    float scale = 1.0f;  // pixels per cell
    float left = 0.0f;
    float top = 0.0f;
  };
  static Layout Fit(int gridWidth, int gridHeight, int width = WIDTH, int height = HEIGHT);

  // The preview of `course` in `theme`, `width` × `height` RGBA pixels.
  static engine::PixelImage Draw(const CourseFile& course, const CourseTheme& theme, int width = WIDTH,
                                 int height = HEIGHT);

  // The preview of the shipped course whose imagePath is `imagePath` ("course_0001"), in the theme of
  // its grade; nothing for an image path no course has. Throws CourseFormatError for a broken course
  // file and DataError for a broken data table.
  static std::optional<engine::PixelImage> ForImagePath(std::string_view imagePath);

  // The fence colour a theme shows from above: the white pickets, the iron railings or the hedge tops.
  static glm::vec4 FenceTop(const CourseTheme& theme);
};

}  // namespace game

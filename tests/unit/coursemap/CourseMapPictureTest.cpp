#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "game/race/CourseMapPicture.h"
#include "sim/course/CourseField.h"
#include "sim/course/CourseFile.h"

namespace {

using game::CourseMapPicture;
using Side = CourseMapPicture::Side;

// Five by five cells, the top row the far end (z = 4): a loop of grass round a fence post, with an
// energy and a boost cell on the east edge of the grid, bare ground and a pond tile around it.
//   z=4  _____
//   z=3  _...#
//   z=2  _.#.E
//   z=1  _...B
//   z=0  ~____
constexpr const char* kLoop =
    "type TimeAttack\n"
    "point0 0 0 1 1\npoint1 2 2 3 3\npoint2 3 0 4 1\ngoal 1 1 2 2\n"
    "grid 5 5\n"
    "_____\n"
    "_...#\n"
    "_.#.E\n"
    "_...B\n"
    "~____\n";

CourseMapPicture::Mask LoopMask() {
  const game::CourseFile course = game::CourseFile::Parse(kLoop, "loop.course");
  const sim::CourseField field(course);
  return CourseMapPicture::Read(field, course.width, course.height);
}

TEST(CourseMapPicture, TheOutlineRunsAlongEverySideOfTheTrackThatFacesOffTrackOrTheGridsEdge) {
  const CourseMapPicture::Mask mask = LoopMask();
  const struct {
    int x, z;
    int sides;
    const char* why;
  } cases[] = {
      {1, 3, Side::NORTH | Side::WEST, "north-west corner of the loop"},
      {2, 3, Side::NORTH | Side::SOUTH, "between bare ground and the fence post"},
      {3, 3, Side::NORTH | Side::EAST, "a fence to the east"},
      {3, 2, Side::WEST, "only the fence post beside it"},
      {4, 2, Side::NORTH | Side::EAST, "energy grass on the grid's east edge"},
      {4, 1, Side::EAST | Side::SOUTH, "boost grass in the grid's corner of the track"},
      {2, 1, Side::NORTH | Side::SOUTH, "under the fence post"},
      {1, 2, Side::EAST | Side::WEST, "beside the post, bare ground west"},
      {2, 2, 0, "the fence is no track"},
      {0, 0, 0, "a decoration is no track"},
      {0, 2, 0, "bare ground"},
      {-1, 2, 0, "off the grid"},
      {5, 5, 0, "off the grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ") " << c.why);
    EXPECT_EQ(CourseMapPicture::EdgeSides(mask, c.x, c.z), c.sides);
  }
}

glm::vec4 PixelAt(const engine::PixelImage& image, int x, int y) {
  const std::uint8_t* p = image.PixelAt(x, y);
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void ExpectColour(const glm::vec4& got, const glm::vec4& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1.0f / 255.0f) << "channel " << i;
}

// Ten pixels a cell: cell (x, z) covers pixels x * 10 … and, from the top, (4 - z) * 10 …
TEST(CourseMapPicture, EachPixelShowsTrackOutlineGoalOrNothingNorthUp) {
  const CourseMapPicture::Goal goal{1.0f, 1.0f, 3.0f, 2.0f};  // over cells (1, 1) and (2, 1)
  const engine::PixelImage image = CourseMapPicture::Paint(LoopMask(), goal, 50);
  ASSERT_EQ(image.width, 50);
  ASSERT_EQ(image.height, 50);
  const struct {
    int px, py;
    glm::vec4 colour;
    const char* why;
  } cases[] = {
      {15, 15, CourseMapPicture::FILL, "middle of cell (1, 3)"},
      {15, 11, CourseMapPicture::OUTLINE, "north side of (1, 3), on the edge of the course"},
      {11, 15, CourseMapPicture::OUTLINE, "west side of (1, 3)"},
      {18, 15, CourseMapPicture::FILL, "east side of (1, 3), towards more track"},
      {25, 25, CourseMapPicture::CLEAR, "the fence post (2, 2)"},
      {5, 45, CourseMapPicture::CLEAR, "the pond tile (0, 0)"},
      {5, 5, CourseMapPicture::CLEAR, "bare ground (0, 4)"},
      {31, 25, CourseMapPicture::OUTLINE, "west side of (3, 2), facing the post"},
      {38, 25, CourseMapPicture::FILL, "east side of (3, 2), facing energy grass"},
      {31, 31, CourseMapPicture::OUTLINE, "north-west corner of (3, 1): the bend round the post"},
      {38, 31, CourseMapPicture::FILL, "north-east corner of (3, 1): track all round"},
      {48, 25, CourseMapPicture::OUTLINE, "energy grass at the grid's east edge"},
      {15, 35, CourseMapPicture::GOAL_DARK, "the goal over (1, 1)"},
      {25, 35, CourseMapPicture::GOAL_LIGHT, "the goal over (2, 1), the chequer's other colour"},
      {35, 35, CourseMapPicture::FILL, "(3, 1) is past the goal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel (" << c.px << ", " << c.py << "): " << c.why);
    ExpectColour(PixelAt(image, c.px, c.py), c.colour);
  }
}

TEST(CourseMapPicture, ThePictureKeepsTheGridsProportions) {
  const struct {
    int width, height, longSide;
    int pictureWidth, pictureHeight;
  } cases[] = {
      {5, 5, 50, 50, 50},     {91, 51, 512, 512, 287}, {10, 4, 512, 512, 205},
      {4, 10, 512, 205, 512}, {1000, 1, 512, 512, 1},  {0, 5, 512, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    CourseMapPicture::Mask mask;
    mask.width = c.width;
    mask.height = c.height;
    mask.driven.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), true);
    const engine::PixelImage image = CourseMapPicture::Paint(mask, std::nullopt, c.longSide);
    EXPECT_EQ(image.width, c.pictureWidth);
    EXPECT_EQ(image.height, c.pictureHeight);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.pictureWidth) * c.pictureHeight * 4);
  }
}

// A ten by four course: x runs to the right of the map, z up it, and the height of the ground is no matter.
TEST(CourseMapPicture, AWorldPositionFallsOnTheMapNorthUpAndOffTheGridKeepsToItsEdge) {
  const struct {
    glm::vec3 world;
    glm::vec2 place;
    const char* why;
  } cases[] = {
      {{0.0f, 0.0f, 4.0f}, {0.0f, 0.0f}, "the grid's far west corner is the map's top-left"},
      {{10.0f, 0.0f, 0.0f}, {1.0f, 1.0f}, "the near east corner its bottom-right"},
      {{5.0f, 3.0f, 2.0f}, {0.5f, 0.5f}, "the middle, whatever the height"},
      {{2.5f, 0.0f, 1.0f}, {0.25f, 0.75f}, "a quarter across, a quarter up"},
      {{9.5f, 0.0f, 3.5f}, {0.95f, 0.125f}, "the middle of the cell (9, 3)"},
      {{-3.0f, 0.0f, 9.0f}, {0.0f, 0.0f}, "off the grid north-west"},
      {{12.0f, 0.0f, -1.0f}, {1.0f, 1.0f}, "off the grid south-east"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const glm::vec2 place = CourseMapPicture::Place(c.world, 10, 4);
    EXPECT_NEAR(place.x, c.place.x, 1e-6f);
    EXPECT_NEAR(place.y, c.place.y, 1e-6f);
  }
}

}  // namespace

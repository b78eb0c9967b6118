// The share page on a phone: a real browser draws it 390 px wide for the longest name the server takes
// with no place to break it, and the card must stay inside the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "backend/ApiKey.h"
#include "tests/integration/backend/ApiClient.h"
#include "tests/integration/backend/ServerProcess.h"
#include "tests/integration/backend/TestDatabase.h"
#include "tests/support/SkipUnlessRequired.h"

namespace backend::test {
namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The page's background, around the card.
bool IsBackground(const unsigned char* pixel) {
  return std::abs(pixel[0] - 0xe9) < 6 && std::abs(pixel[1] - 0xf3) < 6 && std::abs(pixel[2] - 0xd6) < 6;
}

TEST(BackendSharePageLayoutTest, ALongNameWithoutSpacesWrapsInsideAPhoneScreen) {
  if (!OnPath("chromium")) MOWRACE_SKIP_UNLESS_REQUIRED("chromium (Debian's chromium package)");
  const auto database = TestDatabase::Create(DatabaseKind::kSqlite);
  ServerProcess server(database->Location(), database->Folder() / "server.log");
  ApiClient client("127.0.0.1", server.Port(), "/api", std::string(ApiKey::kDefault));
  const std::string name(32, 'W');
  const ApiReply user = client.Post("create_user.json.php", {{"name", name}});
  ASSERT_EQ(user.status, 200) << user.body;
  const std::string userId = std::to_string(user.json.at("user_id").get<int64_t>());
  const ApiReply saved =
      client.Post("insert_record.json.php", {{"user_id", userId},
                                             {"name", name},
                                             {"record", "61234"},
                                             {"score", "1"},
                                             {"track_id", "0001"},
                                             {"tuning_data", R"({"speed":1,"steering":3,"accel":0})"},
                                             {"replay_data", "[]"},
                                             {"attachment_id", "0"}});
  ASSERT_EQ(saved.status, 200) << saved.body;

  const auto picture = database->Folder() / "share-390.png";
  const std::string command =
      "chromium --headless --disable-gpu --no-first-run --hide-scrollbars --window-size=390,844 " +
      std::string(geteuid() == 0 ? "--no-sandbox " : "") +
      "--user-data-dir=" + (database->Folder() / "browser").string() + " --screenshot=" + picture.string() +
      " 'http://127.0.0.1:" + std::to_string(server.Port()) + "/share?user_id=" + userId + "&track_id=1' > " +
      (database->Folder() / "browser.log").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << picture;
  ASSERT_EQ(width, 390);
  // Both margins show the background from top to bottom: nothing of the card or the name runs past
  // the screen's edge.
  int covered = 0, card = 0;
  for (int y = 0; y < height; ++y) {
    for (int x : {2, 5, width - 6, width - 3}) covered += !IsBackground(pixels + (y * width + x) * 3);
    card += !IsBackground(pixels + (y * width + width / 2) * 3);
  }
  stbi_image_free(pixels);
  EXPECT_EQ(covered, 0) << "rows where the page reaches the screen's edge; see " << picture;
  EXPECT_GT(card, 200) << "no card drawn at all; see " << picture;
}

}  // namespace
}  // namespace backend::test

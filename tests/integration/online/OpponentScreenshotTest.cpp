#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/mower/LawnMower.h"
#include "game/online/MowerPlates.h"
#include "game/race/Main.h"
#include "game/race/MowerRig.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

std::vector<unsigned char> Pixels(RaceHarness& h, const std::filesystem::path& path) {
  EXPECT_TRUE(h.runtime().Screenshot(path.string())) << path;
  int w = 0, hgt = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &hgt, &channels, 4);
  if (data == nullptr) return {};
  std::vector<unsigned char> out(data, data + static_cast<size_t>(w) * hgt * 4);
  stbi_image_free(data);
  return out;
}

// The opponent's copy in a race seen through the race camera: its body with the registered attachment,
// the name plate over it and a message plate above that, followed from its stream. The frame is drawn
// with and without the copy: the pixels around its place on screen are the copy's and its plates'.
TEST(OpponentScreenshot, TheOpponentsMowerAndPlatesAreInView) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  RaceHarness h(true);
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, 1500));
  game::LawnMower* own = h.mower();
  ASSERT_NE(own, nullptr);

  engine::GameObject* object = engine::Resources::Instantiate("Machines/LawnMower", nullptr);
  ASSERT_NE(object, nullptr);
  object->setTag("Mower");
  auto* copy = object->GetComponent<game::LawnMower>();
  copy->isLocallyControlled = false;
  copy->stage = own->stage;
  // What the race's dresser does for a copy: the body, no decoration, the owner's attachment.
  game::MowerRig* rig = game::MowerRig::Of(*copy);
  rig->CreateModel("");
  rig->AddDecoration("");
  rig->Attach(1);
  copy->Setup(own->lawnMowerData, /*isConnect=*/true, /*isShowMessage=*/true);
  auto* plates = object->AddComponent<game::MowerPlates>();
  // A Japanese name: the plate draws outside text in either script.
  const std::string name = "たろう";
  copy->SetName(name);
  copy->ShowMessage("Good luck!");
  // Released with the start signal, like every copy; then its owner drives alongside, just ahead.
  ASSERT_TRUE(h.RunUntil([&] { return h.main()->raceState == game::Main::RaceState::Driving; }, 600));
  auto ahead = [&] {
    return own->transform().position() + own->transform().forward() * 2.6f + own->transform().right() * 0.9f;
  };
  object->transform().setPosition(ahead());
  copy->InitPositionInterpolate();
  copy->Go();
  double stamp = 1.0;
  for (int i = 0; i < 150; ++i) {
    if (i % 2 == 0) copy->ReadStream(stamp += 1.0 / 30.0, ahead());
    h.Frame();
  }
  // A frame behind its owner at most: the stream is 30 a second.
  EXPECT_LT(glm::distance(copy->transform().position(), ahead()), 0.5f);
  EXPECT_EQ(plates->nameText()->text(), name);
  EXPECT_TRUE(plates->nameText()->gameObject()->activeInHierarchy());
  EXPECT_TRUE(plates->messageText()->gameObject()->activeInHierarchy());

  const glm::vec3 onScreen = engine::Camera::main()->WorldToScreenPoint(copy->transform().position());
  ASSERT_GT(onScreen.z, 0.0f);
  const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR");
  const std::filesystem::path shots = dir ? std::filesystem::path(dir) : MakeTempDir("onlineshots");
  engine::Time::setTimeScale(0.0f);
  h.Frame();
  const std::vector<unsigned char> with = Pixels(h, shots / "race_opponent.png");
  object->SetActive(false);
  h.Frame();
  const std::vector<unsigned char> without = Pixels(h, shots / "race_opponent_hidden.png");
  engine::Time::setTimeScale(1.0f);
  ASSERT_EQ(with.size(), without.size());
  ASSERT_EQ(with.size(), 1280u * 720u * 4u);
  const int cx = static_cast<int>(onScreen.x);
  const int cy = 720 - static_cast<int>(onScreen.y);
  int near = 0;
  int above = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
      const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                    std::abs(with[i + 2] - without[i + 2]);
      if (d < 24 || std::abs(x - cx) > 150) continue;
      if (std::abs(y - cy) < 80)
        ++near;
      else if (y < cy && y > cy - 300)
        ++above;  // the plates hang over the mower
    }
  EXPECT_GT(near, 300);
  EXPECT_GT(above, 300);
}

}  // namespace
}  // namespace mowrace::test

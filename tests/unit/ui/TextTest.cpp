#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using engine::RichText;

TEST(RichTextTest, EscapedOutsideTextShowsExactlyAsTyped) {
  const char* names[] = {"<color=red>Bob</color>", "<b>", "a&lt;b", "</size>", "&amp;&", "Mow<er>", "芝刈り<b>名人"};
  for (const char* name : names) {
    EXPECT_EQ(RichText::PlainText(RichText::Escape(name)), name) << name;
    auto runs = RichText::Parse("<b>" + RichText::Escape(name) + "</b>", glm::vec4(1), false);
    ASSERT_EQ(runs.size(), 1u) << name;
    EXPECT_TRUE(runs[0].bold) << "an escaped name cannot close the label's own markup: " << name;
  }
}

TEST(RichTextTest, TagsStyleRunsAndUnknownMarkupStaysVisible) {
  auto runs = RichText::Parse("Lap <color=#ff8800>1:02.50</color> <size=60>best</size> <blink>x", {1, 1, 1, 1}, false);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].text, "1:02.50");
  EXPECT_NEAR(runs[1].color.y, 0x88 / 255.0f, 1e-4f);
  EXPECT_EQ(runs[3].text, "best");
  EXPECT_FLOAT_EQ(runs[3].size, 60.0f);
  EXPECT_EQ(runs[4].text, " <blink>x");
}

TEST(TextTest, RasterisedOncePerChangeNotPerFrame) {
  mowrace::test::UITestWorld world;
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", engine::FindGameObject("RootUI"));
  canvas->AddComponent<engine::RectTransform>()->Stretch();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* label = engine::GameObject::Create("Label", canvas);
  label->AddComponent<engine::RectTransform>()->sizeDelta = {800, 100};
  auto* text = label->AddComponent<engine::Text>();
  text->setText("Best lap ベストラップ");
  long before = engine::Text::rasterizeCount();
  world.Frame(10);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, 1);
  text->color.w = 0.3f;  // a fade only changes the quad's alpha
  world.Frame(5);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, 1);
  text->setText("New record! 新記録！");
  world.Frame(5);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, 2);
  world.root->SetScreenSize({1280, 720});  // a resized window needs sharper or smaller glyphs
  world.Frame(3);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, 3);
  ASSERT_FALSE(world.renderer.lastList().quads.empty());
  const auto& quad = world.renderer.lastList().quads.back();
  EXPECT_NEAR(quad.color.w, 0.3f, 1e-5f);
  const auto* tex = world.renderer.Find(quad.texture);
  ASSERT_NE(tex, nullptr);
  int opaque = 0;
  for (size_t i = 3; i < tex->rgba.size(); i += 4) opaque += tex->rgba[i] > 128;
  EXPECT_GT(opaque, 100) << "the glyphs, Japanese included, were drawn";
}

}  // namespace

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using engine::RichText;

TEST(RichTextTest, EscapedOutsideTextShowsExactlyAsTyped) {
  const char* names[] = {"<color=red>Bob</color>", "<b>", "a&lt;b", "</size>", "&amp;&", "Mow<er>",
                         "芝刈り<b>名人"};
  for (const char* name : names) {
    EXPECT_EQ(RichText::PlainText(RichText::Escape(name)), name) << name;
    auto runs = RichText::Parse("<b>" + RichText::Escape(name) + "</b>", glm::vec4(1), false);
    ASSERT_EQ(runs.size(), 1u) << name;
    EXPECT_TRUE(runs[0].bold) << "an escaped name cannot close the label's own markup: " << name;
  }
}

TEST(RichTextTest, TagsStyleRunsAndUnknownMarkupStaysVisible) {
  auto runs = RichText::Parse("Lap <color=#ff8800>1:02.50</color> <size=60>best</size> <blink>x",
                              {1, 1, 1, 1}, false);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].text, "1:02.50");
  EXPECT_NEAR(runs[1].color.y, 0x88 / 255.0f, 1e-4f);
  EXPECT_EQ(runs[3].text, "best");
  EXPECT_FLOAT_EQ(runs[3].size, 60.0f);
  EXPECT_EQ(runs[4].text, " <blink>x");
}

struct LabelWorld {
  mowrace::test::UITestWorld world;
  engine::GameObject* canvas = nullptr;

  LabelWorld() {
    canvas = engine::GameObject::Create("Canvas", engine::FindGameObject("RootUI"));
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    canvas->AddComponent<engine::Canvas>();
  }
  engine::Text* Label(const std::string& text, glm::vec2 size = {800, 100}) {
    engine::GameObject* label = engine::GameObject::Create("Label", canvas);
    label->AddComponent<engine::RectTransform>()->sizeDelta = size;
    auto* t = label->AddComponent<engine::Text>();
    t->setText(text);
    return t;
  }
  // The quads the last frame drew, put together into one picture of the window: x is the grey level
  // (premultiplied), y the coverage.
  std::vector<glm::vec2> Picture() const {
    glm::ivec2 screen = world.root->screenSize();
    std::vector<glm::vec2> out(static_cast<size_t>(screen.x) * screen.y, glm::vec2(0.0f));
    for (const engine::UIQuad& q : world.renderer.lastList().quads) {
      const auto* tex = world.renderer.Find(q.texture);
      if (tex == nullptr) continue;
      for (int y = 0; y < static_cast<int>(q.rect.h); ++y)
        for (int x = 0; x < static_cast<int>(q.rect.w); ++x) {
          int tx = static_cast<int>(q.uv0.x * tex->width) + x,
              ty = static_cast<int>(q.uv0.y * tex->height) + y;
          int sx = static_cast<int>(q.rect.x) + x, sy = static_cast<int>(q.rect.y) + y;
          if (sx < 0 || sy < 0 || sx >= screen.x || sy >= screen.y) continue;
          float a = tex->rgba[(static_cast<size_t>(ty) * tex->width + tx) * 4 + 3] / 255.0f * q.color.w;
          glm::vec2& d = out[static_cast<size_t>(sy) * screen.x + sx];
          d = glm::vec2(q.color.x * a, a) + d * (1 - a);
        }
    }
    return out;
  }
  int InkedPixels() const {
    int inked = 0;
    for (glm::vec2 p : Picture()) inked += p.y > 0.5f;
    return inked;
  }
};

TEST(TextTest, GlyphsAreRasterisedOnceAndSharedByEveryLabel) {
  LabelWorld w;
  engine::GlyphAtlas::Shared().Clear();
  engine::Text* text = w.Label("Best lap ベストラップ");
  long before = engine::Text::rasterizeCount();
  w.world.Frame(10);
  const long first = engine::Text::rasterizeCount() - before;
  EXPECT_EQ(first, 14) << "each distinct character once: B e s t, space, l a p, ベ ス ト ラ ッ プ";
  text->color.w = 0.3f;  // a fade only changes the quads' alpha
  w.world.Frame(5);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, first);
  text->setText("pat lest ラップ");  // new text, every glyph already drawn once
  w.world.Frame(5);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, first);
  w.Label("Best lap ベストラップ");  // a second label of the same style shares them too
  w.world.Frame(2);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, first);
  text->setText("New record! 新記録！");
  w.world.Frame(2);
  const long second = engine::Text::rasterizeCount() - before;
  EXPECT_GT(second, first);
  w.world.Frame(20);
  EXPECT_EQ(engine::Text::rasterizeCount() - before, second);
  w.world.root->SetScreenSize({1280, 720});  // a resized window needs smaller glyphs
  w.world.Frame(3);
  EXPECT_GT(engine::Text::rasterizeCount() - before, second);

  ASSERT_FALSE(w.world.renderer.lastList().quads.empty());
  const auto& quad = w.world.renderer.lastList().quads.front();
  EXPECT_NEAR(quad.color.w, 0.3f, 1e-5f);
  EXPECT_GT(w.InkedPixels(), 300) << "the glyphs, Japanese included, were drawn";
}

TEST(TextTest, NumbersSetEveryFrameRasteriseNothingAfterTheFirst) {
  LabelWorld w;
  engine::Text* time = w.Label("0:00.00");
  time->bold = true;
  time->outline = true;
  w.world.Frame();
  const long before = engine::Text::rasterizeCount();
  for (int i = 0; i < 600; ++i) {
    time->setText(fmt::format("{}:{:05.2f}", i / 3600, (i % 3600) / 60.0));
    w.world.Frame();
  }
  EXPECT_EQ(engine::Text::rasterizeCount(), before) << "a label showing a number has every digit ready";
}

// The atlas puts each glyph where the font itself would draw it in a word: pen origin, bearings (the hook
// of a "j" reaches left of its pen), kerning (a "j" tucks under a bracket), the outline under the glyphs.
struct PlacementCase {
  const char* text;
  bool outline;
};

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, MatchesTheFontsOwnRenderingOfTheString) {
  LabelWorld w;
  engine::Text* label = w.Label(GetParam().text, {1800, 200});
  label->fontSize = 60;
  label->richText = false;
  label->outline = GetParam().outline;
  label->outlineWidth = 4;
  w.world.Frame();
  const std::vector<glm::vec2> ours = w.Picture();
  const glm::ivec2 screen = w.world.root->screenSize();

  // The font's own picture: the outlined string in black, the plain one in white over it, `outline`
  // pixels right and down (the outlined glyphs reach that far up and left of the plain ones).
  const int outline = GetParam().outline ? 4 : 0;
  auto render = [&](int o) {
    TTF_Font* font = engine::FontLibrary::Get(60, false, o);
    SDL_Surface* s =
        font ? TTF_RenderUTF8_Blended(font, GetParam().text, SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return argb;
  };
  SDL_Surface* plain = render(0);
  SDL_Surface* outlined = outline > 0 ? render(outline) : nullptr;
  ASSERT_NE(plain, nullptr);
  const int rw = plain->w + 2 * outline, rh = plain->h + 2 * outline;
  std::vector<glm::vec2> ref(static_cast<size_t>(rw) * rh, glm::vec2(0.0f));
  auto over = [&](SDL_Surface* surface, int ox, int oy, float grey) {
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        float a = static_cast<float>(row[x] >> 24) / 255.0f;
        int tx = x + ox, ty = y + oy;
        if (tx >= rw || ty >= rh) continue;
        glm::vec2& d = ref[static_cast<size_t>(ty) * rw + tx];
        d = glm::vec2(grey * a, a) + d * (1 - a);
      }
  };
  if (outlined != nullptr) over(outlined, 0, 0, 0.0f);
  over(plain, outline, outline, 1.0f);
  SDL_FreeSurface(plain);
  if (outlined != nullptr) SDL_FreeSurface(outlined);

  // Compared aligned on their ink boxes (where the label put its box is the layout's business).
  auto box = [](const std::vector<glm::vec2>& pic, int w, int h) {
    glm::ivec4 b(w, h, -1, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pic[static_cast<size_t>(y) * w + x].y > 0.5f)
          b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
    return b;
  };
  glm::ivec4 rb = box(ref, rw, rh), ob = box(ours, screen.x, screen.y);
  ASSERT_GE(rb.z, 0);
  ASSERT_GE(ob.z, 0);
  EXPECT_NEAR(ob.z - ob.x, rb.z - rb.x, 1) << "ink width";
  EXPECT_NEAR(ob.w - ob.y, rb.w - rb.y, 1) << "ink height";
  double diff = 0, ink = 0;
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      int sx = x - rb.x + ob.x, sy = y - rb.y + ob.y;
      glm::vec2 o = (sx >= 0 && sy >= 0 && sx < screen.x && sy < screen.y)
                        ? ours[static_cast<size_t>(sy) * screen.x + sx]
                        : glm::vec2(0.0f);
      glm::vec2 r = ref[static_cast<size_t>(y) * rw + x];
      diff += std::abs(o.x - r.x) + std::abs(o.y - r.y);
      ink += r.y;
    }
  EXPECT_LT(diff / ink, 0.05) << "the picture differs from the font's own string";
}

INSTANTIATE_TEST_SUITE_P(Strings, TextPlacement,
                         ::testing::Values(PlacementCase{"Wj(", false}, PlacementCase{"Wj(", true},
                                           PlacementCase{"(j", false}, PlacementCase{"(j", true},
                                           PlacementCase{"新！", false}, PlacementCase{"新！", true}),
                         [](const auto& info) {
                           return std::string(info.index < 2   ? "Bearings"
                                              : info.index < 4 ? "Kerning"
                                                               : "Japanese") +
                                  (info.param.outline ? "Outlined" : "Plain");
                         });

// A line is its words side by side, each as wide as the font measures it (a Japanese character sits
// at its own advance): the width a label wraps at and is centred by. A space
// one pixel too wide once pushed "Later あとで" onto two lines of its button.
TEST(TextTest, ALineIsAsWideAsTheFontMeasuresItsWords) {
  struct Case {
    const char* text;
    std::vector<const char*> words;
  };
  const Case cases[] = {
      {"Later あとで", {"Later", " ", "あ", "と", "で"}},
      {"You finished Meadow Loop in 1:02.48.",
       {"You", " ", "finished", " ", "Meadow", " ", "Loop", " ", "in", " ", "1:02.48."}},
      {"Wavy (jump) AVATAR", {"Wavy", " ", "(jump)", " ", "AVATAR"}},
  };
  for (bool bold : {false, true}) {
    TTF_Font* font = engine::FontLibrary::Get(40, bold, 0);
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
      int expected = 0;
      for (const char* word : c.words) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, word, &w, &h);
        expected += w;
      }
      engine::TextLayoutRequest request;
      request.runs.push_back({c.text, glm::vec4(1), 0.0f, bold});
      request.pixelSize = 40;
      // Within a pixel: the font kerns by fractions of one, the layout by whole 1/64ths it measured.
      EXPECT_NEAR(engine::TextLayout::Measure(request).x, expected, 1.0f) << c.text << (bold ? " bold" : "");
    }
  }
}

// Japanese wraps between phrases, and an opening bracket never ends a line: at every
// width, the character after 「 is drawn to its right, on the same line.
TEST(TextTest, AnOpeningBracketGoesDownWithWhatItOpens) {
  const std::string utf8 = "Chikaさんから挑戦状が届きました！コース「裏庭ループ」のタイムは03:02:576です。";
  // Glyphs come one a character: count characters, not bytes (continuation bytes are 10xxxxxx).
  auto characters = [](std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  const size_t bracket = characters(std::string_view(utf8).substr(0, utf8.find("「")));
  const size_t length = characters(utf8);
  int wrapped = 0;
  for (int width = 160; width <= 900; width += 8) {
    engine::TextLayoutRequest request;
    request.runs.push_back({utf8, glm::vec4(1), 0.0f, false});
    request.pixelSize = 32;
    request.maxWidth = width;
    const engine::TextLayoutResult laid = engine::TextLayout::Build(request);
    ASSERT_EQ(laid.glyphs.size(), length) << width;
    if (laid.lines > 1) ++wrapped;
    EXPECT_GT(laid.glyphs[bracket + 1].rect.x, laid.glyphs[bracket].rect.x) << "width " << width;
  }
  EXPECT_GT(wrapped, 50) << "the widths tried wrap the line";
}

// A word longer than the line, such as a folder path, is cut at the edge and goes on below; words
// that fit still wrap only at spaces.
TEST(TextTest, AWordWiderThanTheLineIsCutAtItsEdge) {
  const std::string path = "/home/player/.local/share/mowrace/mowrace/courses/handloop.course";
  engine::TextLayoutRequest request;
  request.runs.push_back({"Saved to " + path + ".", glm::vec4(1), 0.0f, false});
  request.pixelSize = 30;
  request.maxWidth = 300;
  const engine::TextLayoutResult laid = engine::TextLayout::Build(request);
  EXPECT_GE(laid.lines, 4);
  EXPECT_LE(laid.width, 300);
  size_t inked = 0;
  for (char c : "Saved to " + path + ".")
    if (c != ' ') ++inked;
  EXPECT_EQ(laid.glyphs.size(), inked) << "nothing is lost at the cuts";
  for (const engine::LaidGlyph& g : laid.glyphs) EXPECT_LE(g.rect.x + g.rect.w, 301.0f);

  engine::TextLayoutRequest words = request;
  words.runs = {{"Saved to your courses folder.", glm::vec4(1), 0.0f, false}};
  EXPECT_EQ(engine::TextLayout::Build(words).lines, 2) << "\"Saved to your\" / \"courses folder.\"";
}

// Wrapped Japanese breaks between phrases: at no width does a line start inside a katakana word or
// between a number and its unit (once: 記録のアップ/ロード, タイムアタック/のゴースト, 1分17/秒).
TEST(TextTest, JapaneseWrapsBetweenPhrasesNeverInsideAWordOrANumberWithItsUnit) {
  struct Case {
    std::u32string text;
    std::vector<std::u32string> whole;  // runs that must stay on one line
  };
  const Case cases[] = {
      {U"記録のアップロード", {U"アップロード", U"記録"}},
      {U"タイムアタックのゴースト", {U"タイムアタック", U"ゴースト"}},
      {U"ベストタイム1分17秒", {U"ベストタイム", U"17秒", U"1分"}},
      {U"ランキングに記録をアップロードしますか？", {U"ランキング", U"アップロード", U"か？"}},
  };
  auto utf8 = [](const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  };
  for (const Case& c : cases) {
    int wrapped = 0;
    for (int width = 230; width <= 700; width += 6) {  // from the longest word kept whole
      engine::TextLayoutRequest request;
      request.runs.push_back({utf8(c.text), glm::vec4(1), 0.0f, false});
      request.pixelSize = 32;
      request.maxWidth = static_cast<float>(width);
      const engine::TextLayoutResult laid = engine::TextLayout::Build(request);
      ASSERT_EQ(laid.glyphs.size(), c.text.size());
      if (laid.lines > 1) ++wrapped;
      // A glyph left of the one before it starts a new line.
      std::vector<int> line(laid.glyphs.size(), 0);
      for (size_t i = 1; i < laid.glyphs.size(); ++i)
        line[i] = line[i - 1] + (laid.glyphs[i].rect.x < laid.glyphs[i - 1].rect.x ? 1 : 0);
      for (const std::u32string& word : c.whole) {
        const size_t at = c.text.find(word);
        ASSERT_NE(at, std::u32string::npos);
        EXPECT_EQ(line[at], line[at + word.size() - 1])
            << utf8(word) << " split across lines in " << utf8(c.text) << " at width " << width;
      }
    }
    EXPECT_GT(wrapped, 3) << "the widths tried wrap " << utf8(c.text);
  }
}

// A label wider than its box shrinks to stay on one line inside it (メニュー once stuck out of its
// button); text that cannot fit even at the smallest size wraps at its own size instead.
TEST(TextTest, ALabelShrinksIntoItsBoxBeforeItWraps) {
  struct Case {
    const char* text;
    glm::vec2 box;
    int lines;
    float minScale, maxScale;  // the size the glyphs are drawn at, as a share of the label's own
  };
  const Case cases[] = {
      {"メニュー", {200, 60}, 1, 1.0f, 1.0f},
      {"メニュー", {130, 60}, 1, 0.7f, 0.85f},
      {"記録のアップロード", {280, 60}, 1, 0.7f, 0.85f},
      {"Upload your race data", {330, 60}, 1, 0.7f, 0.95f},
      {"ランキングに記録をアップロードしますか？レースのデータを送ります。", {420, 300}, 4, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    LabelWorld w;
    engine::Text* label = w.Label(c.text, c.box);
    label->alignment = engine::Text::Anchor::MiddleCenter;
    w.world.Frame();
    const auto& quads = w.world.renderer.lastList().quads;
    ASSERT_FALSE(quads.empty()) << c.text;
    float left = quads.front().rect.x, right = left, top = quads.front().rect.y, tallest = 0;
    std::vector<float> lineTops;
    float previousX = 1e9f;
    for (const auto& q : quads) {
      left = std::min(left, q.rect.x);
      right = std::max(right, q.rect.x + q.rect.w);
      top = std::min(top, q.rect.y);
      tallest = std::max(tallest, q.rect.h);
      if (q.rect.x < previousX) lineTops.push_back(q.rect.y);
      previousX = q.rect.x;
    }
    const glm::vec2 screen = w.world.root->screenSize();
    const float boxLeft = (screen.x - c.box.x) / 2;
    EXPECT_GE(left, boxLeft - 1) << c.text;
    EXPECT_LE(right, boxLeft + c.box.x + 1) << c.text;
    EXPECT_EQ(static_cast<int>(lineTops.size()), c.lines) << c.text;
    // The glyphs' height against the same text drawn unconstrained.
    LabelWorld free;
    free.Label(c.text, {1900, 600})->alignment = engine::Text::Anchor::MiddleCenter;
    free.world.Frame();
    float freeTallest = 0;
    for (const auto& q : free.world.renderer.lastList().quads) freeTallest = std::max(freeTallest, q.rect.h);
    const float scale = tallest / freeTallest;
    EXPECT_GE(scale, c.minScale - 0.06f) << c.text;
    EXPECT_LE(scale, c.maxScale + 0.06f) << c.text;
  }
}

TEST(TextTest, ScaleAnimationStretchesGlyphsAndASteadyScaleGetsItsOwnSize) {
  LabelWorld w;
  engine::Text* label = w.Label("Go!", {600, 200});
  label->fontSize = 80;
  label->alignment = engine::Text::Anchor::MiddleCenter;
  auto* rect = label->gameObject()->GetComponent<engine::RectTransform>();
  w.world.Frame();
  const long before = engine::Text::rasterizeCount();
  float firstWidth = 0;
  for (int i = 0; i <= 30; ++i) {  // pops from nothing to twice its size
    rect->setScale(glm::vec2(2.0f * static_cast<float>(i) / 30.0f));
    w.world.Frame();
    if (i == 15) firstWidth = w.world.renderer.lastList().quads.front().rect.w;
  }
  EXPECT_EQ(engine::Text::rasterizeCount(), before) << "an animation reuses the glyphs it has";
  const float stretched = w.world.renderer.lastList().quads.front().rect.w;
  EXPECT_NEAR(stretched, 2.0f * firstWidth, 2.0f) << "the quads follow the scale";
  w.world.Frame(engine::Text::kSteadyFrames + 1);
  EXPECT_GT(engine::Text::rasterizeCount(), before) << "a scale that holds gets glyphs of its real size";
  const auto& q = w.world.renderer.lastList().quads.front();
  const auto* tex = w.world.renderer.Find(q.texture);
  ASSERT_NE(tex, nullptr);
  EXPECT_FLOAT_EQ(q.rect.w, std::round((q.uv1.x - q.uv0.x) * tex->width)) << "one texel per pixel: crisp";
  EXPECT_NEAR(q.rect.w, stretched, 3.0f);
}

TEST(TextTest, AFullAtlasStartsOverAndLabelsDrawFromTheFreshPages) {
  LabelWorld w;
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::Shared();
  atlas.Clear();
  atlas.setMaxPages(1);
  engine::Text* kept = w.Label("Keep me");
  w.world.Frame();
  const std::uint64_t epoch = atlas.epoch();
  // Big glyphs of many sizes fill the single page.
  engine::Text* big = w.Label("新記録ABCD", {1900, 400});
  for (int size = 150; size < 260 && atlas.epoch() == epoch; size += 7) {
    big->fontSize = static_cast<float>(size);
    w.world.Frame();
  }
  EXPECT_NE(atlas.epoch(), epoch) << "the page filled up and the atlas started over";
  w.world.Frame(2);
  EXPECT_EQ(atlas.pageCount(), 1);
  // Every quad drawn now points into the live page, the early label included.
  ASSERT_FALSE(w.world.renderer.lastList().quads.empty());
  for (const auto& q : w.world.renderer.lastList().quads)
    EXPECT_NE(w.world.renderer.Find(q.texture), nullptr);
  EXPECT_GT(w.InkedPixels(), 200);
  (void)kept;
  atlas.setMaxPages(engine::GlyphAtlas::kMaxPages);
  atlas.Clear();
}

}  // namespace

// The share page, served by the game's HTTP server on loopback and read by a real browser.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backend/EmbeddedServer.h"
#include "backend/OpenStorage.h"
#include "backend/SharePage.h"
#include "platform/links/IncomingLink.h"
#include "tests/e2e/app/AppProcess.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Every character that means something in HTML, in a name the server accepts (32 code points at most).
const std::string kHostileName = R"(<b>"Ann" & 'Bo'</b><script>)";
const std::string kEscapedName = "&lt;b&gt;&quot;Ann&quot; &amp; &#39;Bo&#39;&lt;/b&gt;&lt;script&gt;";

class SharePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::shared_ptr<backend::Storage> storage = backend::OpenStorage((dir_ / "server.sqlite").string(), 2);
    hostile_ = storage->CreateUser(kHostileName);
    japanese_ = storage->CreateUser("芝刈り名人");
    backend::RecordUpload run;
    run.userId = hostile_;
    run.name = kHostileName;
    run.recordMs = 83456;
    run.score = 120;
    run.trackId = "0003";
    run.tuningJson = R"({"speed":0,"steering":0,"accel":0})";
    run.replayJson = "[]";
    ASSERT_EQ(storage->SaveRecord(run), backend::SaveOutcome::kNewBest);

    backend::ServerConfig config;
    config.threads = 2;
    config.publicUrl = "https://mowrace.example/game/";
    config.assetsDir = mowrace::test::AssetDir().string();
    server_ = std::make_unique<backend::EmbeddedServer>(config, storage);
    port_ = server_->Start();
  }

  httplib::Result Get(const std::string& query, const std::string& language = "") {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    if (!language.empty()) headers.emplace("Accept-Language", language);
    return client.Get("/share?" + query, headers);
  }

  fs::path dir_ = mowrace::test::MakeTempDir("share-page");
  std::unique_ptr<backend::EmbeddedServer> server_;
  int port_ = 0;
  int64_t hostile_ = 0, japanese_ = 0;
};

struct PageCase {
  std::string query;
  std::string language;
  int status;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST_F(SharePageTest, ShowsThePlayerTheCourseAndTheTimeWithEveryOutsideValueEscaped) {
  const std::string me = std::to_string(hostile_), other = std::to_string(japanese_);
  const std::string link = "href=\"mowrace://challenge?user_id=" + me + "&amp;track_id=3\"";
  const std::vector<PageCase> cases = {
      {"user_id=" + me + "&track_id=3",
       "",
       200,
       {kEscapedName, "<dd id=\"course\">Picnic Park</dd>", "<dd id=\"time\">01:23:456</dd>", link,
        "content=\"https://mowrace.example/game/share?user_id=" + me + "&amp;track_id=3\"",
        "<html lang=\"en\">"},
       {"<script", "<b>", "\"Ann\""}},
      // The reader's language decides the page's; the name stays as the player wrote it.
      {"user_id=" + me + "&track_id=3",
       "ja,en;q=0.8",
       200,
       {kEscapedName, "ピクニックパーク", "ベストタイム", "<html lang=\"ja\">", link},
       {"<script"}},
      {"user_id=" + me + "&track_id=3", "en-GB,ja;q=0.9", 200, {"Picnic Park"}, {"ピクニックパーク"}},
      {"user_id=" + other + "&track_id=1",
       "",
       200,
       {"芝刈り名人", "Backyard Loop", "No time on this course yet"},
       {}},
      // The keys in either order, with anything else beside them: the game's link is rebuilt from the
      // two numbers alone, in the order the game reads.
      {"track_id=3&user_id=" + me + "&x=%3Cscript%3E\"", "", 200, {link}, {"<script", "x="}},
      {"user_id=999&track_id=3", "", 404, {"id=\"problem\""}, {"mowrace://"}},
      {"user_id=" + me + "&track_id=77", "", 404, {"id=\"problem\""}, {"mowrace://"}},
      {"user_id=" + me, "", 400, {"id=\"problem\""}, {}},
      {"user_id=abc&track_id=3", "", 400, {"id=\"problem\""}, {}},
      {"user_id=2147483648&track_id=3", "", 400, {"id=\"problem\""}, {}},
      {"user_id=" + me + "&user_id=" + other + "&track_id=3", "", 400, {"id=\"problem\""}, {}},
      {"user_id=%zz&track_id=3", "", 400, {"id=\"problem\""}, {}},
      {"", "", 400, {"id=\"problem\""}, {}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.query + " / " + c.language);
    const auto reply = Get(c.query, c.language);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // No script may run on the page, whatever slipped through.
    EXPECT_NE(reply->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    for (const std::string& text : c.present) EXPECT_NE(reply->body.find(text), std::string::npos) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(reply->body.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(server_->ShareUrl(), "https://mowrace.example/game/share");
}

TEST_F(SharePageTest, EscapingCoversTextAndBothAttributeQuotes) {
  EXPECT_EQ(backend::SharePage::Escape(R"(<a href="x" title='y'>&amp;</a>)"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
  EXPECT_EQ(backend::SharePage::Escape("芝刈り"), "芝刈り");
  EXPECT_EQ(backend::SharePage::RaceTime(83456), "01:23:456");
  EXPECT_EQ(backend::SharePage::RaceTime(0), "00:00:000");
  EXPECT_EQ(backend::SharePage::RaceTime(6000001), "100:00:001");
  for (const char* bad :
       {"ftp://x", "https://", "https:///path", "javascript:alert(1)", "https://a b", "http://x\n"})
    EXPECT_FALSE(backend::SharePage::IsPublicUrl(bad)) << bad;
  EXPECT_TRUE(backend::SharePage::IsPublicUrl("https://mowrace.example:8443/game"));
  backend::ServerConfig config;
  config.publicUrl = "javascript:alert(1)";
  EXPECT_THROW(backend::EmbeddedServer(config, nullptr), std::invalid_argument);
}

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The attribute `name` of the element with id `id` in serialised HTML, entities of '&' undone.
std::string AttributeOf(const std::string& html, const std::string& id, const std::string& name) {
  const size_t element = html.rfind('<', html.find("id=\"" + id + "\""));
  const size_t end = html.find('>', element);
  const std::string tag = html.substr(element, end - element);
  const size_t start = tag.find(name + "=\"");
  if (start == std::string::npos) return "";
  std::string value = tag.substr(start + name.size() + 2);
  value.resize(value.find('"'));
  for (size_t at; (at = value.find("&amp;")) != std::string::npos;) value.replace(at, 5, "&");
  return value;
}

// What a browser makes of the page: its document after parsing, and a picture of it.
TEST_F(SharePageTest, ABrowserShowsTheNameAsTextAndLinksToTheChallenge) {
  if (!OnPath("chromium")) MOWRACE_SKIP_UNLESS_REQUIRED("chromium (Debian's chromium package)");
  const std::string url = "http://127.0.0.1:" + std::to_string(port_) +
                          "/share?user_id=" + std::to_string(hostile_) + "&track_id=3";
  std::vector<std::string> common = {"--headless", "--disable-gpu", "--no-first-run",
                                     "--user-data-dir=" + (dir_ / "browser").string()};
  // Chromium's sandbox refuses to start as root (CI containers); there it runs without one.
  if (geteuid() == 0) common.push_back("--no-sandbox");

  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), common.begin(), common.end());
    args.push_back(url);
    auto browser = std::make_unique<mowrace::test::AppProcess>(
        "/usr/bin/env",
        [&] {
          args.insert(args.begin(), "chromium");
          return args;
        }(),
        mowrace::test::CurrentEnvironment(), dir_, dir_);
    EXPECT_EQ(browser->Wait(std::chrono::seconds(120)), 0) << browser->Stderr();
    return browser->Stdout();
  };
  const std::string dom = run({"--dump-dom"});
  ASSERT_FALSE(dom.empty());
  // The name is text inside its span, not markup: no script and no bold element came of it.
  EXPECT_NE(dom.find("<span id=\"player\">&lt;b&gt;\"Ann\" &amp; 'Bo'&lt;/b&gt;&lt;script&gt;</span>"),
            std::string::npos)
      << dom;
  EXPECT_EQ(dom.find("<script"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<b>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("Picnic Park"), std::string::npos);
  EXPECT_NE(dom.find("01:23:456"), std::string::npos);

  // The button's link is one the game opens as this very challenge.
  const platform::IncomingLink link = platform::IncomingLink::Parse(AttributeOf(dom, "open", "href"));
  EXPECT_EQ(link.kind, platform::IncomingLink::Kind::Challenge) << AttributeOf(dom, "open", "href");
  EXPECT_EQ(link.userId, hostile_);
  EXPECT_EQ(link.trackId, 3);

  // A picture to look at, kept with the build.
  const char* buildDir = std::getenv("MOWRACE_BUILD_DIR");
  const fs::path picture = fs::path(buildDir ? buildDir : dir_.string()) / "screenshots" / "share-page.png";
  fs::create_directories(picture.parent_path());
  run({"--window-size=1280,800", "--hide-scrollbars", "--screenshot=" + picture.string()});
  const std::optional<mowrace::test::Picture> shown = mowrace::test::LoadPicture(picture);
  ASSERT_TRUE(shown) << "no picture of the page at " << picture;
  // The card in the middle of the plain page, the name in large dark letters at its top, the course
  // and time below, and the green button under them.
  auto ink = [](const std::uint8_t* c) { return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000 < 120; };
  using mowrace::test::CountIn;
  using mowrace::test::FractionIn;
  EXPECT_GT(FractionIn(*shown, {0.26f, 0.3f, 0.74f, 0.7f}, mowrace::test::PanelCream), 0.8) << "no card";
  EXPECT_EQ(CountIn(*shown, {0.0f, 0.0f, 0.2f, 1.0f}, ink), 0) << "something drawn beside the card";
  EXPECT_GT(CountIn(*shown, {0.3f, 0.32f, 0.7f, 0.42f}, ink), 3000) << "no name in the card's title";
  EXPECT_GT(CountIn(*shown, {0.4f, 0.44f, 0.6f, 0.52f}, ink), 500) << "no course and time";
  EXPECT_GT(FractionIn(*shown, {0.40f, 0.56f, 0.60f, 0.62f}, mowrace::test::Green), 0.6) << "no button";
}

}  // namespace

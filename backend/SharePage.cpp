#include "backend/SharePage.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/Form.h"
#include "backend/RequestError.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

using Json = nlohmann::json;

constexpr const char* kHtml = "text/html; charset=utf-8";
// The page needs nothing but its own inline style: no scripts, no frames, no outside loads.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors "
    "'none'";

// The page's words in the game's two languages.
struct Words {
  const char* lang;
  const char* title;    // {0} player, {1} course
  const char* heading;  // {0} player (already marked up)
  const char* course;
  const char* bestTime;
  const char* noTime;
  const char* button;
  const char* note;
  const char* incomplete;
  const char* missing;
};

constexpr Words kEnglish{
    "en",
    "{0} on {1} | Mowrace",
    "A challenge from {0}",
    "Course",
    "Best time",
    "No time on this course yet",
    "Race this ghost in Mowrace",
    "The button opens the game on this device, ready to race this run.",
    "This link is not complete: it needs a player and a course.",
    "There is no such player or course.",
};

constexpr Words kJapanese{
    "ja",
    "{0}さん・{1} | Mowrace",
    "{0}さんからの挑戦状",
    "コース",
    "ベストタイム",
    "このコースのタイムはまだありません",
    "Mowraceでこのゴーストと勝負する",
    "ボタンを押すと、この端末でゲームが開き、この走りと勝負できます。",
    "このリンクは不完全です。プレイヤーとコースが必要です。",
    "このプレイヤーまたはコースは見つかりません。",
};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Japanese when the reader ranks it above English ("ja,en;q=0.5"); English otherwise.
const Words& WordsFor(std::string_view acceptLanguage) {
  double english = 0, japanese = 0;
  while (!acceptLanguage.empty()) {
    const size_t comma = std::min(acceptLanguage.find(','), acceptLanguage.size());
    std::string entry;
    for (char c : acceptLanguage.substr(0, comma))
      if (c != ' ' && c != '\t') entry.push_back(Lower(c));
    acceptLanguage.remove_prefix(comma == acceptLanguage.size() ? comma : comma + 1);
    double weight = 1;
    const size_t semicolon = entry.find(";q=");
    if (semicolon != std::string::npos) {
      weight = std::strtod(entry.c_str() + semicolon + 3, nullptr);
      entry.resize(semicolon);
    }
    auto is = [&entry](const char* tag) {
      const std::string_view t = tag;
      return entry == t || (entry.size() > t.size() && entry.starts_with(t) && entry[t.size()] == '-');
    };
    if (is("ja") && weight > japanese) japanese = weight;
    if (is("en") && weight > english) english = weight;
  }
  return japanese > english ? kJapanese : kEnglish;
}

Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  Json json = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw std::runtime_error(file.string() + ": not JSON");
  return json;
}

std::string Page(const Words& words, const std::string& title, const std::string& head,
                 const std::string& body) {
  return fmt::format(R"(<!DOCTYPE html>
<html lang="{0}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>{1}</title>
{2}<style>
body {{ margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center;
  background: #e9f3d6; color: #24401f; font-family: "Noto Sans", "Noto Sans CJK JP", sans-serif; }}
main {{ background: #fffbea; border-radius: 28px; padding: 36px 44px; max-width: 560px; margin: 24px;
  box-shadow: 0 8px 0 #b9d48f; text-align: center; min-width: 0; }}
@media (max-width: 480px) {{ main {{ padding: 28px 22px; margin: 16px; }} }}
h1, dd {{ overflow-wrap: anywhere; min-width: 0; }}
h1 {{ font-size: 1.7em; margin: 0 0 18px; }}
dl {{ display: grid; grid-template-columns: auto auto; gap: 8px 18px; justify-content: center; margin: 0 0 26px; }}
dt {{ color: #5f7d4f; text-align: right; }}
dd {{ margin: 0; font-weight: bold; text-align: left; }}
.button {{ display: inline-block; background: #4c9a2a; color: #fffbea; text-decoration: none; font-weight: bold;
  font-size: 1.2em; padding: 16px 34px; border-radius: 999px; box-shadow: 0 5px 0 #2f6b17; }}
.note {{ color: #5f7d4f; font-size: 0.9em; margin: 22px 0 0; }}
</style>
</head>
<body>
<main>
{3}</main>
</body>
</html>
)",
                     words.lang, title, head, body);
}

HttpReply HtmlReply(int status, std::string body) {
  HttpReply reply{status, std::move(body), kHtml, {}};
  reply.headers = {{"Content-Security-Policy", kPolicy},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Cache-Control", "no-cache"}};
  return reply;
}

HttpReply Problem(int status, const Words& words, const char* message) {
  const std::string text = SharePage::Escape(message);
  return HtmlReply(status,
                   Page(words, "Mowrace", "", "<h1>Mowrace</h1>\n<p id=\"problem\">" + text + "</p>\n"));
}

}  // namespace

SharePage::CourseNames SharePage::LoadCourseNames(const std::filesystem::path& assets) {
  const std::filesystem::path tableFile = assets / "Data" / "CourseDataTable.json";
  const std::filesystem::path textFile = assets / "MasterData" / "MasterText.json";
  const Json table = ReadJson(tableFile);
  const Json texts = ReadJson(textFile);
  if (!table.contains("courseDataList") || !table["courseDataList"].is_array())
    throw std::runtime_error(tableFile.string() + ": no courseDataList");
  if (!texts.contains("masterArray") || !texts["masterArray"].is_array())
    throw std::runtime_error(textFile.string() + ": no masterArray");
  std::map<std::string, CourseName> byKey;
  for (const Json& text : texts["masterArray"]) {
    if (!text.is_object() || !text.value("id", Json()).is_string()) continue;
    byKey[text["id"].get<std::string>()] = {text.value("english", ""), text.value("japanese", "")};
  }
  CourseNames names;
  for (const Json& course : table["courseDataList"]) {
    if (!course.is_object() || !course.value("courseId", Json()).is_number_integer() ||
        !course.value("courseName", Json()).is_string())
      throw std::runtime_error(tableFile.string() + ": a course without courseId and courseName");
    const std::string key = course["courseName"].get<std::string>();
    const auto found = byKey.find(key);
    // A name the texts do not hold shows as its key, the way the game shows a missing text.
    names[course["courseId"].get<int>()] = found != byKey.end() ? found->second : CourseName{key, key};
  }
  return names;
}

SharePage::SharePage(CourseNames courses) : courses_(std::move(courses)) {}

std::string SharePage::Address(std::string_view publicUrl) {
  while (!publicUrl.empty() && publicUrl.back() == '/') publicUrl.remove_suffix(1);
  return std::string(publicUrl) + std::string(kPath);
}

std::string SharePage::AddressFor(std::string_view publicUrl, int64_t userId, int64_t trackId) {
  return Address(publicUrl) + "?user_id=" + std::to_string(userId) + "&track_id=" + std::to_string(trackId);
}

HttpReply SharePage::Answer(std::string_view query, std::string_view acceptLanguage, Storage& storage,
                            std::string_view publicUrl) const {
  const Words& words = WordsFor(acceptLanguage);
  int64_t userId = 0, trackId = 0;
  try {
    const Form form = Form::ParseUrlEncoded(query);
    userId = form.Integer(game::contract::field::kUserId, 1, game::contract::limit::kMaxInt);
    trackId = form.Integer(game::contract::field::kTrackId, 1, game::contract::limit::kMaxInt);
  } catch (const RequestError&) {
    return Problem(400, words, words.incomplete);
  }

  std::string course = std::to_string(trackId);
  if (!courses_.empty()) {
    const auto found = courses_.find(static_cast<int>(trackId));
    if (found == courses_.end()) return Problem(404, words, words.missing);
    course = &words == &kJapanese ? found->second.japanese : found->second.english;
  }
  const auto user = storage.FindUser(userId);
  if (!user) return Problem(404, words, words.missing);
  const auto best = storage.BestRecord(userId, fmt::format("{:04}", trackId));

  const std::string name = Escape(user->name);
  const std::string courseText = Escape(course);
  const std::string time = best ? RaceTime(*best) : std::string(words.noTime);
  const std::string title = Escape(fmt::format(fmt::runtime(words.title), user->name, course));
  const std::string self = Escape(AddressFor(publicUrl, userId, trackId));
  const std::string gameLink = Escape("mowrace://challenge?user_id=" + std::to_string(userId) +
                                      "&track_id=" + std::to_string(trackId));
  const std::string description = Escape(std::string(words.bestTime) + " " + time);

  const std::string head = fmt::format(
      "<link rel=\"canonical\" href=\"{0}\">\n<meta property=\"og:url\" content=\"{0}\">\n"
      "<meta property=\"og:title\" content=\"{1}\">\n<meta property=\"og:description\" content=\"{2}\">\n",
      self, title, description);
  const std::string body = fmt::format(
      "<h1 id=\"heading\">{0}</h1>\n"
      "<dl>\n<dt>{1}</dt><dd id=\"course\">{2}</dd>\n<dt>{3}</dt><dd id=\"time\">{4}</dd>\n</dl>\n"
      "<a id=\"open\" class=\"button\" href=\"{5}\">{6}</a>\n"
      "<p class=\"note\">{7}</p>\n",
      fmt::format(fmt::runtime(words.heading), "<span id=\"player\">" + name + "</span>"), words.course,
      courseText, words.bestTime, Escape(time), gameLink, words.button, words.note);
  return HtmlReply(200, Page(words, title, head, body));
}

bool SharePage::IsPublicUrl(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

std::string SharePage::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string SharePage::RaceTime(int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  return fmt::format("{:02}:{:02}:{:03}", milliseconds / 60000, milliseconds / 1000 % 60,
                     milliseconds % 1000);
}

}  // namespace backend

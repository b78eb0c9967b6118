#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {

namespace {

struct Style {
  glm::vec4 color;
  float size;
  bool bold;
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view v) {
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  struct Named {
    std::string_view name;
    glm::vec4 color;
  };
  static const Named named[] = {
      {"white", {1, 1, 1, 1}},    {"black", {0, 0, 0, 1}},           {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},
      {"blue", {0, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}}};
  for (const Named& n : named)
    if (v == n.name) return n.color;
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    int hi = Hex(v[i + 1]), lo = i + 2 < v.size() ? Hex(v[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return glm::vec4(ch[0], ch[1], ch[2], ch[3]);
}

std::vector<RichTextRun> RichText::Parse(std::string_view s, glm::vec4 baseColor, bool baseBold) {
  std::vector<RichTextRun> runs;
  std::vector<Style> stack{{baseColor, 0.0f, baseBold}};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const Style& st = stack.back();
    runs.push_back({std::move(current), st.color, st.size, st.bold});
    current.clear();
  };
  auto push = [&](Style st) {
    flush();
    stack.push_back(st);
  };
  auto pop = [&] {
    flush();
    if (stack.size() > 1) stack.pop_back();
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '&') {
      static const std::pair<std::string_view, char> entities[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
      bool matched = false;
      for (const auto& [name, ch] : entities) {
        if (s.substr(i, name.size()) == name) {
          current += ch;
          i += name.size();
          matched = true;
          break;
        }
      }
      if (!matched) current += s[i++];
      continue;
    }
    if (c == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        Style top = stack.back();
        bool known = true;
        if (tag == "b") {
          top.bold = true;
          push(top);
        } else if (tag.starts_with("color=")) {
          auto col = ParseColor(tag.substr(6));
          if (col) {
            top.color = glm::vec4(glm::vec3(*col), col->w * baseColor.w);
            push(top);
          } else {
            known = false;
          }
        } else if (tag.starts_with("size=")) {
          std::string_view num = tag.substr(5);
          float size = 0;
          auto res = std::from_chars(num.data(), num.data() + num.size(), size);
          if (res.ec == std::errc() && res.ptr == num.data() + num.size() && size > 0) {
            top.size = size;
            push(top);
          } else {
            known = false;
          }
        } else if (tag == "/b" || tag == "/color" || tag == "/size") {
          pop();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    current += s[i++];
  }
  flush();
  return runs;
}

std::string RichText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RichText::PlainText(std::string_view markup) {
  std::string out;
  for (const RichTextRun& run : Parse(markup, glm::vec4(1), false)) out += run.text;
  return out;
}

}  // namespace engine

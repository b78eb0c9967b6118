#include "platform/links/IncomingLink.h"

#include <charconv>
#include <regex>

namespace platform {
namespace {

// ECMAScript, as the game reads links: [0-9] are ASCII digits and '.' stops at a line break.
const std::regex& ChallengeForm() {
  static const std::regex form("user_id=([0-9]+).*&track_id=([0-9]+)", std::regex::ECMAScript);
  return form;
}

const std::regex& EventForm() {
  static const std::regex form("event_id=([0-9]+)", std::regex::ECMAScript);
  return form;
}

// Digits only (the forms guarantee that); false when the value does not fit an int.
bool ParseInt(const std::string& digits, int& value) {
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size();
}

bool PrintableAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IncomingLink::HasOurScheme(std::string_view text) {
  const std::string_view scheme = kScheme;
  if (text.size() <= scheme.size() || text[scheme.size()] != ':') return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (Lower(text[i]) != scheme[i]) return false;
  return true;
}

IncomingLink IncomingLink::Parse(std::string_view link) {
  if (link.size() > kMaxLength || !HasOurScheme(link) || !PrintableAscii(link)) return {};
  const size_t question = link.find('?');
  if (question == std::string_view::npos) return {};
  return FromQuery(link.substr(question + 1));
}

IncomingLink IncomingLink::FromQuery(std::string_view query) {
  IncomingLink link;
  // A blank or a control character never comes from a link the game made; refusing them here keeps
  // line breaks out of the single-instance messages and of the forms' matching alike.
  if (query.empty() || query.size() > kMaxLength || !PrintableAscii(query)) return link;
  const std::string text(query);
  std::smatch match;
  if (std::regex_search(text, match, ChallengeForm())) {
    int userId = 0, trackId = 0;
    if (ParseInt(match[1].str(), userId) && ParseInt(match[2].str(), trackId)) {
      link.kind = Kind::Challenge;
      link.userId = userId;
      link.trackId = trackId;
    }
  }
  if (link.kind == Kind::None && std::regex_search(text, match, EventForm())) {
    int eventId = 0;
    if (ParseInt(match[1].str(), eventId)) {
      link.kind = Kind::Event;
      link.eventId = eventId;
    }
  }
  if (link.kind != Kind::None) link.query = text;
  return link;
}

std::string IncomingLink::ChallengeLink(int userId, int trackId) {
  return std::string(kScheme) + "://challenge?user_id=" + std::to_string(userId) +
         "&track_id=" + std::to_string(trackId);
}

}  // namespace platform

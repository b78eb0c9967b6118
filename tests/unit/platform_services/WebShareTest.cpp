/*
 * Checks the percent-encoding of shared text, the share links built from it, and the addresses the
 * system opener turns down.
 */
#include <gtest/gtest.h>

#include "platform/share/UrlOpener.h"
#include "platform/share/WebShare.h"

namespace {

using platform::WebShare;

TEST(WebShareTest, EncodesEverythingButUnreservedCharactersByteByByte) {
  // Escapes work on UTF-8 bytes, so the single character 芝 becomes three of them. A space becomes
  // %20 rather than a plus sign, and a literal plus becomes %2B.
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"Ann-01_a.b~", "Ann-01_a.b~"},
      {"a b", "a%20b"},
      {"line\nnext", "line%0Anext"},
      {"?user_id=42&track_id=3#x", "%3Fuser_id%3D42%26track_id%3D3%23x"},
      {"芝", "%E8%8A%9D"},
      {"100%+", "100%25%2B"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebShare::Encode(c.text), c.encoded) << c.text;
}

TEST(WebShareTest, EachTargetIsItsServicesSharePageWithTheMessageOnlyWhereItTakesOne) {
  // The message holds a newline, '?' and '&'; left unencoded, its '&' would end the text parameter
  // early.
  const std::string message = "Ann finished Meadow in 01:02:345!\nhttps://s.test/c?user_id=42&track_id=3";
  EXPECT_EQ(WebShare::Twitter(message), "https://twitter.com/intent/tweet?text=" + WebShare::Encode(message));
  EXPECT_EQ(WebShare::Line(message), "https://line.me/R/share?text=" + WebShare::Encode(message));
  EXPECT_EQ(WebShare::Facebook().find('?'), std::string::npos) << "an empty post";
}

TEST(WebShareTest, TheSystemOpenerRefusesAnythingButWebAddresses) {
  // Only refusals are tried here: an accepted address would start a browser.
  platform::SdlUrlOpener opener;
  // The fourth address has an accepted scheme and is refused for its space.
  for (const char* url : {"file:///etc/passwd", "market://details?id=com.mowrace.game", "javascript:alert(1)",
                          "https://host/with space", "/usr/bin/xterm"}) {
    EXPECT_FALSE(opener.Open(url)) << url;
  }
}

}  // namespace

#pragma once

#include <string>
#include <string_view>

namespace platform {

// The web share addresses of the services a record can be posted to. On a desktop there are no apps to
// hand a post to, so each target is its service's own share page in the browser, with the text filled in.
class WebShare {
 public:
  static std::string Twitter(std::string_view message);
  static std::string Line(std::string_view message);
  // An empty post: no text and no picture.
  static std::string Facebook();

  // Percent-encoding of everything but the unreserved characters (RFC 3986), byte by byte, so UTF-8
  // text and line breaks survive.
  static std::string Encode(std::string_view text);
};

}  // namespace platform

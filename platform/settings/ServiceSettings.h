#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/ServerSettings.h"

namespace platform {

// How the stand-ins for the outside services behave on this machine, and the deployment values the
// game hands to them. Read from the same configuration file as the server settings, then from the
// environment, which wins:
//
//   mowrace.json  {"ads": {"enabled": true, "app_id": "…", "unit_id": "…", "clip_seconds": 5,
//                          "click_url": "https://…"},
//                  "games": {"sign_in": true},
//                  "analytics": {"enabled": true, "max_bytes": 1048576},
//                  "share": {"page_url": "https://…", "store_url": "https://…",
//                            "android_package": "…", "apple_id": 0,
//                            "open_urls": true}}
//   MOWRACE_ADS=off          every rewarded video fails to load (as when the ad network has no fill)
//   MOWRACE_SIGN_IN=off      the games-service sign-in fails
//   MOWRACE_ANALYTICS=off    no analytics events are written
//   MOWRACE_SHARE_PAGE_URL   the page the share link points at
//   MOWRACE_STORE_URL        the store page the review request opens
//   MOWRACE_OPEN_URLS=off    addresses are printed instead of opened in the browser (tests, kiosks)
//
// Every address is an http(s) address; anything else is refused when the settings are read.
struct ServiceSettings {
  struct Ads {
    bool enabled = true;
    std::string appId = "mowrace-local-ads";
    std::string unitId = "mowrace-local-rewarded";
    // Length of the clip; its reward is earned when it has played to the end.
    float clipSeconds = 5.0f;
    // Where a click on the clip takes the player; empty: the clip is not clickable.
    std::string clickUrl = "https://mowrace.example/";
  } ads;

  struct Games {
    bool signIn = true;
  } games;

  struct Analytics {
    bool enabled = true;
    // The event log starts a new file when it would grow past this; one older file is kept.
    std::uintmax_t maxBytes = 1024 * 1024;
  } analytics;

  struct Share {
    // The web page a shared link opens; the player id and course id follow as a query. Unless it is set
    // (pageUrlSet), the game points it at its own server's share page.
    std::string pageUrl = "https://mowrace.example/share";
    bool pageUrlSet = false;
    // The store page the review request opens; empty: built from the package name.
    std::string storeUrl;
    std::string androidPackageName = "com.mowrace.game";
    int appleId = 0;
    // Whether addresses go to the browser; off, they are printed on stderr instead.
    bool openUrls = true;

    // `storeUrl`, or the store page of `androidPackageName` when none is set.
    std::string StorePage() const;
  } share;

  // Throws std::runtime_error for a configuration file that exists but cannot be used or a value of the
  // wrong kind; the message names the setting.
  static ServiceSettings Load();
  static ServiceSettings Load(const ServerSettings::Environment& environment);

  // An http:// or https:// address with a host and no blanks or control characters.
  static bool IsWebAddress(std::string_view url);
};

}  // namespace platform

/*
 * Judges from local state whether a request could leave; nothing is sent and no name is resolved.
 * CanReach tests the URL's host first and scans the interfaces only when that host is not
 * loopback.
 */
#include "platform/net/NetworkReachability.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <string>

namespace platform {
namespace {

bool IsLoopbackHost(std::string host) {
  // libcurl returns an IPv6 host with its brackets, so "[::1]" is cut to "::1" before the
  // comparison.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return false;
}

}  // namespace

bool NetworkReachability::HasNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> guard(list, &freeifaddrs);
  for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr) continue;
    const int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = it->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) return true;
  }
  return false;
}

bool NetworkReachability::IsLoopbackUrl(std::string_view url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> guard(parsed, &curl_url_cleanup);
  // With no flags set, libcurl refuses an address without a scheme, so "localhost:80/x" does not
  // count as loopback.
  if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
  char* host = nullptr;
  if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr) return false;
  const bool loopback = IsLoopbackHost(host);
  curl_free(host);
  return loopback;
}

bool NetworkReachability::CanReach(std::string_view url) {
  return IsLoopbackUrl(url) || HasNetwork();
}

}  // namespace platform

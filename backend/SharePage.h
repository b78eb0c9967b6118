#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "backend/HttpServer.h"
#include "backend/Storage.h"

namespace backend {

// The web page a shared record links to: GET /share?user_id=…&track_id=… shows the player's name, the
// course and the player's best time there, with a button that opens the challenge in the game
// ("mowrace://challenge?user_id=…&track_id=…"). Everything from outside (the name above all, which
// any player chooses) is HTML-escaped; the link is rebuilt from the two checked numbers.
class SharePage {
 public:
  static constexpr std::string_view kPath = "/share";

  struct CourseName {
    std::string english;
    std::string japanese;
  };
  // Course id → name, as the game shows them.
  using CourseNames = std::map<int, CourseName>;

  // Reads the names from the game's assets folder (Data/CourseDataTable.json, MasterData/MasterText.json).
  // Throws std::runtime_error naming the file when either is missing or not what the game ships.
  static CourseNames LoadCourseNames(const std::filesystem::path& assets);

  // With no course names, courses are shown by number and any id is accepted.
  explicit SharePage(CourseNames courses);

  // The page for one request's query ("user_id=12&track_id=3", still percent-encoded). 400 for a query
  // that does not name a player and a course, 404 for a player or course that does not exist.
  // `publicUrl` is where people reach this server ("https://mowrace.example"); the page names its own
  // address by it.
  HttpReply Answer(std::string_view query, std::string_view acceptLanguage, Storage& storage,
                   std::string_view publicUrl) const;

  // The page's own address, and with a record's query: what the game's share message carries.
  static std::string Address(std::string_view publicUrl);
  static std::string AddressFor(std::string_view publicUrl, int64_t userId, int64_t trackId);

  // An http:// or https:// address with a host and nothing unprintable or blank in it.
  static bool IsPublicUrl(std::string_view url);
  // Text made safe for HTML content and for a double- or single-quoted attribute value.
  static std::string Escape(std::string_view text);
  // Race time in milliseconds as the game writes it: "mm:ss:mmm".
  static std::string RaceTime(int64_t milliseconds);

 private:
  CourseNames courses_;
};

}  // namespace backend

#pragma once

#include <string>

namespace game {

// Sharing a best time. The message names the player, the course and the time, and ends with a link to
// the share page that lets another player race the sharer's ghost on that course.
//
// On a desktop there is no share sheet and no apps to post through: the share sheet copies the message
// to the clipboard and says so on screen, and the three direct posts open their services' web share
// pages in the browser.
class SnsUtility {
 public:
  static std::string GetSnsMessage(int trackId, const std::string& bestTime);
  // The share link alone: the share page address with "user_id=…&track_id=…".
  static std::string GetShareLink(int trackId);

  static void OpenSns(int trackId, const std::string& bestTime);
  // Copies the record's message and says so on screen, as the share sheet does.
  static void CopyRecord(int trackId, const std::string& bestTime);
  static void OpenTwitter(int trackId, const std::string& bestTime);
  static void OpenLine(int trackId, const std::string& bestTime);
  static void OpenFacebook(int trackId, const std::string& bestTime);

  // Puts `text` on the clipboard; false when there is no clipboard to put it on.
  static bool CopyToClipboard(const std::string& text);

 private:
  static void OpenUrl(const std::string& url);
};

}  // namespace game

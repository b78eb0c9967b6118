#include "game/services/SnsUtility.h"

#include "game/core/GameText.h"
#include "game/data/CourseDataTable.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/services/AnalysticUtility.h"
#include "game/services/PlatformServices.h"
#include "game/services/ServiceTexts.h"
#include "game/services/ShareNoticeView.h"
#include "platform/share/Clipboard.h"
#include "platform/share/UrlOpener.h"
#include "platform/share/WebShare.h"

namespace game {

std::string SnsUtility::GetShareLink(int trackId) {
  const std::string& page = PlatformServices::Current().settings.share.pageUrl;
  // A page address that already has a query is extended with '&': "page?a=1" becomes
  // "page?a=1&user_id=7&track_id=3", while a plain "page" gets '?'.
  const char separator = page.find('?') == std::string::npos ? '?' : '&';
  return page + separator + "user_id=" + std::to_string(GamePlayerPrefs::GetUserId()) +
         "&track_id=" + std::to_string(trackId);
}

std::string SnsUtility::GetSnsMessage(int trackId, const std::string& bestTime) {
  // Stays empty when the data is not loaded or the course id is unknown.
  std::string courseName;
  if (DataManager::HasInstance())
    if (const CourseData* course = DataManager::Instance().courseDataTable.GetByCourseId(trackId))
      courseName = Localize(course->courseName);
  std::string record;
  if (DataManager::HasInstance() && DataManager::Instance().MasterTextCollection() != nullptr) {
    record = DataManager::Instance().MasterTextCollection()->LocalizeFormat(
        "sns_record_0001", GamePlayerPrefs::GetUserName(), courseName, bestTime);
  } else {
    // Without the text collection the name, course and time are not filled in.
    record = Localize("sns_record_0001");
  }
  return record + "\n" + GetShareLink(trackId) + "\n" + Localize("sns_record_0003");
}

bool SnsUtility::CopyToClipboard(const std::string& text) {
  auto& clipboard = PlatformServices::Current().clipboard;
  return clipboard != nullptr && clipboard->SetText(text);
}

void SnsUtility::OpenUrl(const std::string& url) {
  // The share functions report nothing back; a browser that does not open is the desktop's concern.
  if (auto& opener = PlatformServices::Current().urlOpener) opener->Open(url);
}

void SnsUtility::OpenSns(int trackId, const std::string& bestTime) {
  CopyRecord(trackId, bestTime);
  AnalysticUtility::ShareSns("Chooser");
}

void SnsUtility::CopyRecord(int trackId, const std::string& bestTime) {
  if (CopyToClipboard(GetSnsMessage(trackId, bestTime)))
    ShareNoticeView::Show(ServiceText("sns_copied_0001"));
}

void SnsUtility::OpenTwitter(int trackId, const std::string& bestTime) {
  OpenUrl(platform::WebShare::Twitter(GetSnsMessage(trackId, bestTime)));
}

void SnsUtility::OpenLine(int trackId, const std::string& bestTime) {
  OpenUrl(platform::WebShare::Line(GetSnsMessage(trackId, bestTime)));
}

// The Facebook page is opened without the message, so both arguments go unused.
void SnsUtility::OpenFacebook(int /*trackId*/, const std::string& /*bestTime*/) {
  OpenUrl(platform::WebShare::Facebook());
}

}  // namespace game

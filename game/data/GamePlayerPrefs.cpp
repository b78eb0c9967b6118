#include "game/data/GamePlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/data/Constants.h"
#include "game/data/DataManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

namespace {

using platform::PlayerPrefs;

// Joins without a separator: "Mission" and 12 give "Mission12". Changing the form would orphan
// flags already stored.
std::string NumberedKey(std::string_view prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}

// Coin arithmetic in 64 bits, so a huge reward or price cannot wrap the balance round.
int ClampCoin(long long coin) {
  // A balance of 5 less 20 becomes 0, and the largest int plus 10 stays at the largest int.
  return static_cast<int>(std::clamp<long long>(coin, 0, std::numeric_limits<int>::max()));
}

}  // namespace

std::string GamePlayerPrefs::BestTrackKey(std::string_view track) {
  return std::string(BEST_TRACK_KEY) + std::string(track);
}

std::string GamePlayerPrefs::CurrentTrackKey(std::string_view track) {
  return std::string(CURRENT_TRACK_KEY) + std::string(track);
}

int GamePlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue);
}

void GamePlayerPrefs::SetInt(std::string_view key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

float GamePlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return PlayerPrefs::GetFloat(key, defaultValue);
}

void GamePlayerPrefs::SetFloat(std::string_view key, float value) {
  PlayerPrefs::SetFloat(key, value);
  PlayerPrefs::Save();
}

std::string GamePlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::GetString(key, defaultValue);
}

void GamePlayerPrefs::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

bool GamePlayerPrefs::HasKey(std::string_view key) {
  return PlayerPrefs::HasKey(key);
}
bool GamePlayerPrefs::IsExist(std::string_view key) {
  return PlayerPrefs::HasKey(key);
}
void GamePlayerPrefs::DeleteKey(std::string_view key) {
  PlayerPrefs::DeleteKey(key);
}
void GamePlayerPrefs::DeleteAll() {
  // Afterwards the getters fall back to their defaults, so the coin balance reads 100 again.
  PlayerPrefs::DeleteAll();
}

// Splits at commas and keeps the pieces that are whole ints: "3, x,+7," gives 3 and 7. An empty
// text is one empty piece and yields an empty list.
std::vector<int> GamePlayerPrefs::DecodeIntList(std::string_view text) {
  std::vector<int> list;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // Blanks around a number and a leading '+' are read as a decimal parse would read them.
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one plus is dropped here. It stays in front of a
    // minus, which makes "+-5" fail instead of reading as -5.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
    int value = 0;
    auto result = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The number must use up the whole piece, so "12a" is skipped, as is a value too large for an
    // int.
    if (!piece.empty() && result.ec == std::errc() && result.ptr == piece.data() + piece.size()) {
      list.push_back(value);
    }
    // After the last piece end equals the text size, so this step moves past it and ends the loop.
    start = end + 1;
  }
  return list;
}

std::string GamePlayerPrefs::EncodeIntList(const std::vector<int>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(list[i]);
  }
  return text;
}

std::vector<int> GamePlayerPrefs::GetIntList(std::string_view key) {
  return DecodeIntList(PlayerPrefs::GetString(key, ""));
}

void GamePlayerPrefs::SetIntList(std::string_view key, const std::vector<int>& list) {
  PlayerPrefs::SetString(key, EncodeIntList(list));
}

int GamePlayerPrefs::GetUserId() {
  return GetInt(KEY_USER_ID, 0);
}
void GamePlayerPrefs::SetUserId(int userId) {
  SetInt(KEY_USER_ID, userId);
}
std::string GamePlayerPrefs::GetUserName() {
  return GetString(KEY_USER_NAME, "");
}
void GamePlayerPrefs::SetUserName(std::string_view userName) {
  SetString(KEY_USER_NAME, userName);
}

int GamePlayerPrefs::GetCoin() {
  // A new player has 100 coins without anything being stored; the first AddCoin(10) then writes
  // 110.
  return GetInt(KEY_COIN, Constants::INIT_COIN);
}
void GamePlayerPrefs::SetCoin(int coin) {
  SetInt(KEY_COIN, ClampCoin(coin));
}
void GamePlayerPrefs::AddCoin(int add) {
  SetInt(KEY_COIN, ClampCoin(static_cast<long long>(GetCoin()) + add));
}
void GamePlayerPrefs::SubtractCoin(int sub) {
  SetInt(KEY_COIN, ClampCoin(static_cast<long long>(GetCoin()) - sub));
}

namespace {
// A stored level outside 0 to 4 (an edited or damaged file) is read as the nearest level, so it can
// neither make the mower faster than the top level nor free points that were never bought.
int TuningLevel(std::string_view key, int initial) {
  return std::clamp(GamePlayerPrefs::GetInt(key, initial), 0, Constants::TUNING_LEVEL_MAX);
}
}  // namespace

int GamePlayerPrefs::GetTuningParameter() {
  return GetInt(TUNING_PARAMETER_KEY, 0);
}
void GamePlayerPrefs::SetTuningParameter(int value) {
  SetInt(TUNING_PARAMETER_KEY, value);
}
int GamePlayerPrefs::GetTuningSpeed() {
  return TuningLevel(SPEED_KEY, Constants::TUNING_SPEED_INIT);
}
void GamePlayerPrefs::SetTuningSpeed(int value) {
  SetInt(SPEED_KEY, value);
}
int GamePlayerPrefs::GetTuningSteering() {
  return TuningLevel(STEERING_KEY, Constants::TUNING_STEERING_INIT);
}
void GamePlayerPrefs::SetTuningSteering(int value) {
  SetInt(STEERING_KEY, value);
}
int GamePlayerPrefs::GetTuningAccel() {
  return TuningLevel(ACCEL_KEY, Constants::TUNING_ACCEL_INIT);
}
void GamePlayerPrefs::SetTuningAccel(int value) {
  SetInt(ACCEL_KEY, value);
}

int GamePlayerPrefs::GetVSWin() {
  return GetInt(KEY_WIN_VS, 0);
}
void GamePlayerPrefs::AddVSWin() {
  SetInt(KEY_WIN_VS, GetVSWin() + 1);
}

int GamePlayerPrefs::GetGhostOption() {
  return GetInt(KEY_GHOST_OPTION, DEFAULT_GHOST_OPTION);
}
void GamePlayerPrefs::SetGhostOption(int opt) {
  SetInt(KEY_GHOST_OPTION, opt);
}
bool GamePlayerPrefs::IsExistUploadOption() {
  return HasKey(KEY_UPLOAD);
}
int GamePlayerPrefs::GetUploadOption() {
  return GetInt(KEY_UPLOAD, DEFAULT_UPLOAD_OPTION);
}
void GamePlayerPrefs::SetUploadOption(int opt) {
  SetInt(KEY_UPLOAD, opt);
}
bool GamePlayerPrefs::GetDisplayMessage() {
  return GetInt(KEY_MESSAGE_DISPLAY, DEFAULT_MESSAGE_DISPLAY) == 1;
}
bool GamePlayerPrefs::GetCourseMap() {
  return GetInt(KEY_COURSE_MAP, DEFAULT_COURSE_MAP) != 0;
}
void GamePlayerPrefs::SetCourseMap(bool shown) {
  SetInt(KEY_COURSE_MAP, shown ? 1 : 0);
}

void GamePlayerPrefs::SetLanauge(platform::SystemLanguage language) {
  // The enum's number is what gets stored, so renumbering the languages would change the meaning
  // of saved choices.
  SetInt(KEY_LANGUAGE, static_cast<int>(language));
}

platform::SystemLanguage GamePlayerPrefs::GetLanguage() {
  // The device language is read from the environment once; it cannot change while the game runs.
  static const platform::SystemLanguage device = platform::DeviceLanguage::Current();
  // The device language is not written back, so without a stored choice the game follows the
  // device again at its next start.
  return static_cast<platform::SystemLanguage>(GetInt(KEY_LANGUAGE, static_cast<int>(device)));
}

void GamePlayerPrefs::ClearMission(int masterMissionId) {
  SetInt(NumberedKey(MISSION_KEY, masterMissionId), 1);
}
void GamePlayerPrefs::ClearMissionAndAddCoin(int masterMissionId, int reward) {
  // One save for both: the store writes its file whole, so a kill leaves the mission either unpaid and
  // open, or paid and cleared.
  PlayerPrefs::SetInt(NumberedKey(MISSION_KEY, masterMissionId), 1);
  // Pays on each call without looking at the flag, so a second call for the same mission would pay
  // again.
  PlayerPrefs::SetInt(KEY_COIN, ClampCoin(static_cast<long long>(GetCoin()) + reward));
  PlayerPrefs::Save();
}
bool GamePlayerPrefs::IsClearMission(int masterMissionId) {
  return GetInt(NumberedKey(MISSION_KEY, masterMissionId), 0) == 1;
}
void GamePlayerPrefs::SawTutorialTips(int n) {
  SetInt(NumberedKey(TUTORIAL_TIPS_KEY, n), 1);
}
void GamePlayerPrefs::ResetTutorialTips(int n) {
  // Writes 0 rather than deleting the key; IsSawTutorialTips accepts only 1, so 0 and a missing
  // key both read as unseen.
  SetInt(NumberedKey(TUTORIAL_TIPS_KEY, n), 0);
}
bool GamePlayerPrefs::IsSawTutorialTips(int n) {
  return GetInt(NumberedKey(TUTORIAL_TIPS_KEY, n), 0) == 1;
}

void GamePlayerPrefs::FinishReview() {
  SetInt(REVIEW_KEY, 1);
}
bool GamePlayerPrefs::CanReview() {
  // Here the key's presence counts and its value does not, so storing 0 would not reopen the
  // review; only deleting the key does.
  return !HasKey(REVIEW_KEY);
}

int GamePlayerPrefs::GetCurrentAttachment() {
  return GetInt(ATTACHMENT_KEY, 0);
}
void GamePlayerPrefs::SetCurrentAttachment(int masterAttachmentId) {
  SetInt(ATTACHMENT_KEY, masterAttachmentId);
}

bool GamePlayerPrefs::IsPurchased(int masterAttachmentId) {
  std::vector<int> purchased = GetIntList(PURCHASED_ATTACHMENTS_KEY);
  return std::find(purchased.begin(), purchased.end(), masterAttachmentId) != purchased.end();
}

void GamePlayerPrefs::Purchase(int masterAttachmentId) {
  // Records ownership only and leaves the coins alone. The list write is not flushed by itself, so
  // a SubtractCoin made after it saves both.
  AppendUnique(PURCHASED_ATTACHMENTS_KEY, masterAttachmentId);
}

// Translates the shop entry to its attachment and checks whether that is owned; the price and
// balance play no part. Data not yet loaded or an entry not found gives false.
bool GamePlayerPrefs::CanPurchaseByMasterProductId(int masterShopId) {
  const game::MasterShopCollection* shop = DataManager::Instance().MasterShopCollection();
  const MasterShop* entry = shop ? shop->Get(masterShopId) : nullptr;
  if (entry == nullptr) return false;
  return !IsPurchased(entry->attachmentId);
}

void GamePlayerPrefs::OpenEvent(int masterEventId) {
  AppendUnique(EVENTS_KEY, masterEventId);
}
std::vector<int> GamePlayerPrefs::GetEventList() {
  return GetIntList(EVENTS_KEY);
}

// Keeps the order in which values were added and writes nothing for one already listed. Since the
// text is decoded and encoded again, unreadable pieces vanish on an append: "3,x,7" with 12
// becomes "3,7,12".
void GamePlayerPrefs::AppendUnique(std::string_view key, int value) {
  std::vector<int> list = GetIntList(key);
  if (std::find(list.begin(), list.end(), value) != list.end()) return;
  list.push_back(value);
  SetIntList(key, list);
}

void GamePlayerPrefs::Housekeeping() {
  // A store without a version reads as 0, differs from 1 and so loses the two old record keys.
  if (GetInt(VERSION_KEY, 0) != STORE_VERSION) {
    DeleteKey(OLD_CURRENT_RECORD_KEY);
    DeleteKey(OLD_PLAYER_BEST_KEY);
  }
  // An existing value is kept. This is not the key GetGhostOption reads.
  if (!HasKey(OLD_GHOST_OPTION_KEY)) SetInt(OLD_GHOST_OPTION_KEY, DEFAULT_GHOST_OPTION);
  // Stamped last, so a run cut short repeats the deletions next time. Its save also carries those
  // deletions, which do not flush on their own.
  SetInt(VERSION_KEY, STORE_VERSION);
}

}  // namespace game

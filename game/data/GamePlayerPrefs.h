#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/DeviceLanguage.h"

namespace game {

// Everything the game remembers about the player, by its fixed keys, over the device's preference
// store. Every read goes to the store, so two readers always see the latest write. Setters flush the
// store at once, so the value survives a crash from then on; the list writes and deletions do not, and
// are carried by the next flushing write or by the flush at exit.
class GamePlayerPrefs {
 public:
  static constexpr std::string_view KEY_USER_ID = "UserId";
  static constexpr std::string_view KEY_USER_NAME = "UserName";
  static constexpr std::string_view KEY_COIN = "Coin";
  static constexpr std::string_view KEY_TUTORIAL_PROGRESS = "KEY_TUTORIAL_PROGRESS";
  static constexpr std::string_view KEY_GAME_PROGRESS = "KEY_GAME_PROGRESS";
  static constexpr std::string_view KEY_GAME_GRADE = "KEY_GAME_GRADE";
  static constexpr std::string_view KEY_WIN_VS = "KEY_WIN_VS";
  static constexpr std::string_view KEY_SOUND_VOLUME = "KEY_SOUND_VOLUME";
  static constexpr std::string_view KEY_MESSAGE_DISPLAY = "KEY_MESSAGE_DISPLAY";
  static constexpr std::string_view KEY_GHOST_OPTION = "KEY_GHOST_OPTION";
  static constexpr std::string_view KEY_LANGUAGE = "KEY_LANGUAGE";
  static constexpr std::string_view KEY_UPLOAD = "KEY_UPLOAD";
  static constexpr std::string_view BEFORE_START_MESSAGE_KEY = "BeforeStartMessageKey";
  static constexpr std::string_view START_MESSAGE_KEY = "StartMessageKey";
  static constexpr std::string_view GOAL_MESSAGE_KEY = "GoalMessageKey";
  static constexpr std::string_view TUNING_PARAMETER_KEY = "TuningParameterKey";
  static constexpr std::string_view SPEED_KEY = "TuningSpeedKey";
  static constexpr std::string_view STEERING_KEY = "TuningSteeringKey";
  static constexpr std::string_view ACCEL_KEY = "TuningAccelKey";
  static constexpr std::string_view MISSION_KEY = "Mission";
  static constexpr std::string_view TUTORIAL_TIPS_KEY = "TutotirialTips";
  static constexpr std::string_view REVIEW_KEY = "Review";
  static constexpr std::string_view ATTACHMENT_KEY = "Attachment";
  static constexpr std::string_view PURCHASED_ATTACHMENTS_KEY = "PurchasedAttachments";
  static constexpr std::string_view EVENTS_KEY = "Events";
  // 1 (the default): the race screen shows the small course map; 0 hides it.
  static constexpr std::string_view KEY_COURSE_MAP = "KEY_COURSE_MAP";

  // Keys without a constant of their own in the original layout; named here so no screen spells them.
  static constexpr std::string_view BEST_TRACK_KEY = "BestTrack";
  static constexpr std::string_view CURRENT_TRACK_KEY = "CurrentTrack";
  static constexpr std::string_view OLD_GHOST_OPTION_KEY = "GhostOption";
  static constexpr std::string_view VERSION_KEY = "Version";
  static constexpr std::string_view OLD_CURRENT_RECORD_KEY = "CurrentRecord";
  static constexpr std::string_view OLD_PLAYER_BEST_KEY = "PlayerBest";

  static constexpr float DEFAULT_SOUND_VOLUME = 0.5f;
  static constexpr int DEFAULT_GHOST_OPTION = 2;
  static constexpr int DEFAULT_UPLOAD_OPTION = 1;
  static constexpr int DEFAULT_MESSAGE_DISPLAY = 1;
  static constexpr int DEFAULT_COURSE_MAP = 1;
  static constexpr int STORE_VERSION = 1;

  // "BestTrack0003", "CurrentTrack0003": `track` is the four-digit track name.
  static std::string BestTrackKey(std::string_view track);
  static std::string CurrentTrackKey(std::string_view track);

  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static bool IsExist(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // A list of ints is one text: "3,7,12". Pieces that are not numbers are skipped when reading.
  static std::vector<int> GetIntList(std::string_view key);
  static void SetIntList(std::string_view key, const std::vector<int>& list);
  static std::vector<int> DecodeIntList(std::string_view text);
  static std::string EncodeIntList(const std::vector<int>& list);

  static int GetUserId();
  static void SetUserId(int userId);
  static std::string GetUserName();
  static void SetUserName(std::string_view userName);

  // The balance never goes below 0; there is no upper limit. SubtractCoin never refuses, so callers
  // check the balance first.
  static int GetCoin();
  static void SetCoin(int coin);
  static void AddCoin(int add);
  static void SubtractCoin(int sub);

  static int GetTuningParameter();
  static void SetTuningParameter(int value);
  static int GetTuningSpeed();
  static void SetTuningSpeed(int value);
  static int GetTuningSteering();
  static void SetTuningSteering(int value);
  static int GetTuningAccel();
  static void SetTuningAccel(int value);

  static int GetVSWin();
  static void AddVSWin();

  static int GetGhostOption();
  static void SetGhostOption(int opt);
  // Whether the upload question has been answered at all.
  static bool IsExistUploadOption();
  static int GetUploadOption();
  static void SetUploadOption(int opt);
  static bool GetDisplayMessage();
  // Whether the race screen shows the course map; anything stored but 0 keeps it on.
  static bool GetCourseMap();
  static void SetCourseMap(bool shown);
  static void SetLanauge(platform::SystemLanguage language);
  // The stored display language, else the device's.
  static platform::SystemLanguage GetLanguage();

  static void ClearMission(int masterMissionId);
  // Marks the mission cleared and pays its reward in one write.
  static void ClearMissionAndAddCoin(int masterMissionId, int reward);
  static bool IsClearMission(int masterMissionId);
  static void SawTutorialTips(int n);
  static void ResetTutorialTips(int n);
  static bool IsSawTutorialTips(int n);

  static void FinishReview();
  static bool CanReview();

  static int GetCurrentAttachment();
  static void SetCurrentAttachment(int masterAttachmentId);
  static bool IsPurchased(int masterAttachmentId);
  static void Purchase(int masterAttachmentId);
  static bool CanPurchaseByMasterProductId(int masterShopId);

  static void OpenEvent(int masterEventId);
  static std::vector<int> GetEventList();

  // Start-up tidy-up of older store layouts, run once by the title scene.
  static void Housekeeping();

 private:
  static void AppendUnique(std::string_view key, int value);
};

}  // namespace game

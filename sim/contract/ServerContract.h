#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The game <-> HTTP server contract: the script names the game posts to, the form fields it sends
// and the limits the server holds every request to. Both game/server and backend/ take them from
// here, so a name or a limit exists exactly once.
namespace game::contract {

// Script names, appended to the server's base address after a "/".
namespace script {
inline constexpr char kCreateUser[] = "create_user.json.php";
inline constexpr char kSelectUser[] = "select_user.json.php";
inline constexpr char kGetPlayerData[] = "get_player_data.json.php";
inline constexpr char kInsertRecord[] = "insert_record.json.php";
inline constexpr char kSelectRanking[] = "select_ranking.json.php";
inline constexpr char kSelectVsRanking[] = "select_vs_ranking.json.php";
inline constexpr char kInsertVsRecord[] = "insert_vs_record.json.php";
inline constexpr char kInsertReplayData[] = "insert_replay_data.json.php";
inline constexpr char kSelectReplayData[] = "select_replay_data_test.json.php";
inline constexpr char kInsertUserMessage[] = "insert_user_message.json.php";
inline constexpr char kSelectUserMessage[] = "select_user_message.json.php";
inline constexpr char kInsertAttachment[] = "insert_attachment.json.php";
inline constexpr char kSelectAttachment[] = "select_attachment.json.php";
// The room services' directory: room services announce themselves, the game asks for one to join.
inline constexpr char kRoomAnnounce[] = "room_announce";
inline constexpr char kGetRoomService[] = "get_room_service";
}  // namespace script

// Form field names. "api" comes first in every request; the others as each script lists them.
namespace field {
inline constexpr char kApiKey[] = "api";
inline constexpr char kUserId[] = "user_id";
inline constexpr char kName[] = "name";
inline constexpr char kTrackId[] = "track_id";
inline constexpr char kRecord[] = "record";
inline constexpr char kScore[] = "score";
inline constexpr char kTuningData[] = "tuning_data";
inline constexpr char kTuningJson[] = "tuning_json";
inline constexpr char kReplayData[] = "replay_data";
// Optional on insert_record: the input of every fixed step of the run, for the server to drive again.
inline constexpr char kInputData[] = "input_data";
inline constexpr char kAttachmentId[] = "attachment_id";
inline constexpr char kPage[] = "page";
inline constexpr char kResult[] = "result";
inline constexpr char kCourseId[] = "course_id";
inline constexpr char kPlayerUserId[] = "player_user_id";
inline constexpr char kUserName[] = "user_name";
inline constexpr char kGhostOption[] = "ghost_option";
inline constexpr char kMessageJson[] = "message_json";
// The room services' own key on room_announce (never the game's access key).
inline constexpr char kAnnounceKey[] = "announce_key";
}  // namespace field

namespace limit {
// The access key: lowercase letters and digits.
inline constexpr size_t kApiKeyLength = 21;
// Course ids travel as four digits ("0003").
inline constexpr size_t kTrackIdDigits = 4;
// Player names, in code points.
inline constexpr size_t kMaxNameLength = 32;
// Each of the three race messages, in code points.
inline constexpr size_t kMaxMessageLength = 64;
// The largest value of the game's int fields (ids, scores, attachment ids).
inline constexpr int64_t kMaxInt = 2147483647;
// A day is far beyond any lap of the game's courses.
inline constexpr int64_t kMaxRecordMs = 24LL * 60 * 60 * 1000;
// Entries in one page of a course ranking; page p holds ranks 50p+1 to 50p+50.
inline constexpr int kRankingPageSize = 50;
// Entries in the win ranking.
inline constexpr int kVsRankingSize = 100;
// Tuning: each of speed, steering and accel from 0 to kMaxTuningLevel, at most kMaxTuningPoints in all.
inline constexpr int kMaxTuningLevel = 4;
inline constexpr int kMaxTuningPoints = 5;
// A five-minute run is about 1,650 samples; this leaves room for runs of well over an hour.
inline constexpr size_t kMaxReplaySamples = 30000;
// The step inputs of one run: a step is 20 ms, so two hours of racing, and the text of a run that
// changes its input on every step of a long race.
inline constexpr uint64_t kMaxInputSteps = 2 * 60 * 60 * 50;
inline constexpr size_t kMaxInputBytes = 1024 * 1024;
// A whole request body. A long run's replay is a few hundred kilobytes.
inline constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;
// The small JSON fields, in bytes, before they are parsed: the tuning object and the message set
// (three messages of 64 code points, each up to 4 bytes and written with \u escapes at worst).
inline constexpr size_t kMaxTuningJsonBytes = 256;
inline constexpr size_t kMaxMessageJsonBytes = 3 * kMaxMessageLength * 12 + 256;
}  // namespace limit

}  // namespace game::contract

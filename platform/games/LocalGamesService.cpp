#include "platform/games/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/UtcTime.h"
#include "platform/prefs/AtomicFile.h"

namespace platform {
namespace {}  // namespace

LocalGamesService::LocalGamesService(std::filesystem::path profileDirectory, bool signInAllowed)
    : directory_(std::move(profileDirectory)), signInAllowed_(signInAllowed) {
  // A path of "/p/anna" gives "anna" directly. "/p/anna/" ends in an empty file name, so the
  // parent path supplies "anna". The root directory yields neither and becomes "local".
  playerId_ = directory_.filename().string();
  if (playerId_.empty()) playerId_ = directory_.parent_path().filename().string();
  if (playerId_.empty()) playerId_ = "local";
  Read();
}

void LocalGamesService::SignIn(std::function<void(bool success)> done) {
  // Without Activate there is no service to sign in to, as on a device where it was never set up.
  signedIn_ = active_ && signInAllowed_;
  if (done) done(signedIn_);
}

void LocalGamesService::ShowAchievementsScreen() {
  if (signedIn_ && screen_) screen_();
}

// Both bounds are exclusive, so a space (0x20) and DEL (0x7f) are refused along with control
// characters and non-ASCII bytes.
bool LocalGamesService::IsValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '"' && c != '\\';
  });
}

const LocalGamesService::Achievement* LocalGamesService::Find(std::string_view id) const {
  auto it = std::find_if(achievements_.begin(), achievements_.end(),
                         [&](const Achievement& a) { return a.id == id; });
  return it == achievements_.end() ? nullptr : &*it;
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool success)> done) {
  auto answer = [&](bool ok) {
    if (done) done(ok);
  };
  // The finite check has to come before the clamp, which would let NaN through; NaN would be saved
  // as null, and Read would then reject the file.
  if (!signedIn_ || !IsValidId(achievementId) || !std::isfinite(percent)) return answer(false);
  percent = std::clamp(percent, 0.0, 100.0);
  auto it = std::find_if(achievements_.begin(), achievements_.end(),
                         [&](const Achievement& a) { return a.id == achievementId; });
  // With 40 stored, a report of 30 or 40 succeeds without touching the file or the time. A report
  // of 150 has been clamped to 100 by now and is saved as that.
  if (it != achievements_.end() && it->percent >= percent) return answer(true);  // never goes down
  const std::vector<Achievement> before = achievements_;
  if (it == achievements_.end()) {
    achievements_.push_back({achievementId, percent, NowUtc()});
  } else {
    it->percent = percent;
    it->time = NowUtc();
  }
  if (!Write()) {
    achievements_ = before;  // what the file holds is what the player has
    return answer(false);
  }
  answer(true);
}

void LocalGamesService::Read() {
  std::string error;
  const std::filesystem::path path = file();
  std::optional<std::string> text = AtomicFile::Read(path, error);
  if (!text) {
    if (!error.empty()) std::fprintf(stderr, "mowrace: achievements cannot be read: %s\n", error.c_str());
    return;
  }
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  bool ok = json.is_object() && json.contains("achievements") && json["achievements"].is_array();
  if (ok) {
    for (const auto& entry : json["achievements"]) {
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
          !entry.contains("percent") || !entry["percent"].is_number()) {
        ok = false;
        break;
      }
      Achievement a;
      a.id = entry["id"].get<std::string>();
      a.percent = entry["percent"].get<double>();
      if (entry.contains("time") && entry["time"].is_string()) a.time = entry["time"].get<std::string>();
      if (!IsValidId(a.id) || !std::isfinite(a.percent) || Find(a.id) != nullptr) {
        ok = false;
        break;
      }
      a.percent = std::clamp(a.percent, 0.0, 100.0);
      achievements_.push_back(std::move(a));
    }
  }
  if (!ok) {
    achievements_.clear();
    std::filesystem::path aside = path;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    std::fprintf(stderr, "mowrace: %s is not an achievements file; moved aside to %s\n",
                 path.string().c_str(), aside.string().c_str());
  }
}

bool LocalGamesService::Write() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Achievement& a : achievements_) {
    nlohmann::ordered_json entry;
    entry["id"] = a.id;
    entry["percent"] = a.percent;
    entry["time"] = a.time;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json root;
  root["achievements"] = std::move(list);
  std::error_code ec;
  // The result is not checked here: if the directory is missing after this, the file write below
  // reports the failure.
  std::filesystem::create_directories(directory_, ec);
  std::string error;
  if (!AtomicFile::Write(file(), root.dump(1) + "\n", error)) {
    std::fprintf(stderr, "mowrace: achievements not saved: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace platform

#include "apps/mowrace-room/Announcer.h"

#include <httplib.h>

#include <stdexcept>

#include "sim/contract/ServerContract.h"

Announcer::Announcer(Settings settings, std::function<room::ServerStats()> stats,
                     std::function<void(const std::string&)> log)
    : settings_(std::move(settings)), stats_(std::move(stats)), log_(std::move(log)) {
  constexpr std::string_view kScheme = "http://";
  const std::string& url = settings_.baseUrl;
  if (url.compare(0, kScheme.size(), kScheme) != 0 || url.size() == kScheme.size())
    throw std::invalid_argument("--announce wants an http://host:port/base-path address");
  const auto slash = url.find('/', kScheme.size());
  origin_ = url.substr(0, slash);
  std::string base = slash == std::string::npos ? std::string() : url.substr(slash);
  while (!base.empty() && base.back() == '/') base.pop_back();
  path_ = base + "/" + game::contract::script::kRoomAnnounce;
}

Announcer::~Announcer() {
  Stop();
}

void Announcer::Start() {
  thread_ = std::thread([this] { Run(); });
}

void Announcer::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  Announce(settings_.capacity, 0, 0);
}

int Announcer::Announce(std::uint64_t players, std::uint64_t rooms, std::uint64_t waiting) {
  httplib::Client client(origin_);
  client.set_connection_timeout(std::chrono::seconds(1));
  client.set_read_timeout(std::chrono::seconds(2));
  client.set_write_timeout(std::chrono::seconds(2));
  const httplib::Params form{{game::contract::field::kAnnounceKey, settings_.key},
                             {"address", settings_.publicAddress},
                             {"players", std::to_string(players)},
                             {"rooms", std::to_string(rooms)},
                             {"capacity", std::to_string(settings_.capacity)},
                             {"waiting", std::to_string(waiting)}};
  const auto reply = client.Post(path_, form);
  return reply ? reply->status : 0;
}

void Announcer::Run() {
  bool failing = false;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    const room::ServerStats stats = stats_();
    const int status = Announce(stats.peers + stats.waitingPeers, stats.rooms, stats.joinableRooms);
    const bool ok = status == 200;
    // One line when announcing starts failing and one when it works again, not one a second.
    if (ok && failing) log_("announcing to " + origin_ + " works again");
    if (!ok && !failing) {
      const std::string why = status == 0 ? "no answer"
                              : status == 403
                                  ? "refused (403): the server was given another announce key, or none"
                                  : "answered " + std::to_string(status);
      log_("cannot announce to " + origin_ + path_ + ": " + why + "; trying again every interval");
    }
    failing = !ok;
    lock.lock();
    wake_.wait_for(lock, settings_.interval, [this] { return stopping_; });
  }
}

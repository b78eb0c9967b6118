#include "room/StatsReport.h"

#include <cstdio>

namespace room {
namespace {

unsigned long long U(std::uint64_t v) {
  return static_cast<unsigned long long>(v);
}

std::uint64_t Dropped(const ServerStats& s) {
  return s.malformedDropped + s.oversizedDropped + s.outOfOrderDropped + s.unauthorizedDropped;
}

class Exposition {
 public:
  void Metric(const char* name, const char* type, const char* help, double value) {
    Head(name, type, help);
    Sample(name, "", value);
  }
  void Head(const char* name, const char* type, const char* help) {
    Append("# HELP %s %s\n# TYPE %s %s\n", name, help, name, type);
  }
  void Sample(const char* name, const char* labels, double value) {
    Append("%s%s %.17g\n", name, labels, value);
  }
  std::string Take() { return std::move(text_); }

 private:
  template <typename... Args>
  void Append(const char* format, Args... args) {
    char line[512];
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n > 0)
      text_.append(line,
                   static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
  }

  std::string text_;
};

}  // namespace

std::string StatusLine(const ServerStats& s) {
  char line[512];
  std::snprintf(
      line, sizeof line,
      "%llu rooms, %llu players, %llu connecting; %llu messages dropped (%llu malformed, %llu oversized, "
      "%llu out of order, %llu unauthorized); %llu peers refused, %llu kicked; %llu cookies issued, "
      "%llu connects refused at the door",
      U(s.rooms), U(s.peers), U(s.waitingPeers), U(Dropped(s)), U(s.malformedDropped), U(s.oversizedDropped),
      U(s.outOfOrderDropped), U(s.unauthorizedDropped), U(s.rejectedPeers), U(s.kickedPeers),
      U(s.cookiesIssued), U(s.handshakesRefused));
  return line;
}

std::string PrometheusText(const ServerStats& s) {
  Exposition e;
  e.Metric("mowrace_room_rooms", "gauge", "Rooms open now.", static_cast<double>(s.rooms));
  e.Metric("mowrace_room_rooms_waiting", "gauge", "Rooms a random join could enter: open, visible, not full.",
           static_cast<double>(s.joinableRooms));
  e.Metric("mowrace_room_players", "gauge", "Connected clients that have greeted.",
           static_cast<double>(s.peers));
  e.Metric("mowrace_room_connecting", "gauge", "Connections that have not greeted yet.",
           static_cast<double>(s.waitingPeers));
  e.Metric("mowrace_room_messages_received_total", "counter", "Messages received from clients.",
           static_cast<double>(s.messagesIn));
  e.Metric("mowrace_room_messages_sent_total", "counter", "Messages sent to clients.",
           static_cast<double>(s.messagesOut));
  e.Head("mowrace_room_messages_dropped_total", "counter", "Messages thrown away without effect, by reason.");
  e.Sample("mowrace_room_messages_dropped_total", "{reason=\"malformed\"}",
           static_cast<double>(s.malformedDropped));
  e.Sample("mowrace_room_messages_dropped_total", "{reason=\"oversized\"}",
           static_cast<double>(s.oversizedDropped));
  e.Sample("mowrace_room_messages_dropped_total", "{reason=\"out_of_order\"}",
           static_cast<double>(s.outOfOrderDropped));
  e.Sample("mowrace_room_messages_dropped_total", "{reason=\"unauthorized\"}",
           static_cast<double>(s.unauthorizedDropped));
  e.Metric("mowrace_room_cookies_issued_total", "counter", "Handshake cookies handed out.",
           static_cast<double>(s.cookiesIssued));
  e.Metric("mowrace_room_handshakes_refused_total", "counter",
           "Connects without a valid cookie and cookie requests of another protocol version.",
           static_cast<double>(s.handshakesRefused));
  e.Metric("mowrace_room_peers_refused_total", "counter",
           "Connections turned away: too many waiting, or full.", static_cast<double>(s.rejectedPeers));
  e.Metric("mowrace_room_peers_kicked_total", "counter", "Connections dropped for sending garbage.",
           static_cast<double>(s.kickedPeers));
  e.Metric("mowrace_room_handshakes_expired_total", "counter",
           "Half-open handshakes given up at their deadline.", static_cast<double>(s.handshakesExpired));
  e.Metric("mowrace_room_greetings_expired_total", "counter", "Connections dropped for not greeting in time.",
           static_cast<double>(s.greetingsExpired));
  e.Metric("mowrace_room_memory_evictions_total", "counter",
           "Connections dropped for holding too much memory.", static_cast<double>(s.memoryEvictions));
  e.Metric("mowrace_room_datagrams_screened_total", "counter", "Datagrams thrown away before ENet read them.",
           static_cast<double>(s.datagramsScreened));
  e.Metric("mowrace_room_cpu_seconds_total", "counter", "CPU time of the service threads.", s.cpuSeconds);
  return e.Take();
}

}  // namespace room

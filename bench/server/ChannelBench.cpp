#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/net/HttpClient.h"

namespace {

// A loopback port that takes connections into its backlog and never reads them: every post stays in
// flight for as long as the benchmark runs, which is the channel's steady state while a ranking loads.
class StalledPort {
 public:
  StalledPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    listen(fd_, 64);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/select_ranking.json.php";
  }
  ~StalledPort() { close(fd_); }
  const std::string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::string url_;
};

// The per-frame price of the channel: one Pump with this many posts waiting on the server.
void BM_PumpWithRequestsInFlight(benchmark::State& state) {
  StalledPort port;
  platform::HttpClient client;
  platform::HttpForm form;
  form.Add("api", "benchkeybenchkeybenchk").Add("user_id", 1).Add("track_id", "0001").Add("page", 0);
  for (int i = 0; i < state.range(0); ++i) {
    client.Post(port.url(), form, std::chrono::minutes(10), [](platform::HttpResponse) {});
  }
  // Let every connection get established and its request written before measuring.
  for (int i = 0; i < 50; ++i) client.Pump();
  for (auto _ : state) client.Pump();
  state.counters["in_flight"] = static_cast<double>(client.InFlight());
}
BENCHMARK(BM_PumpWithRequestsInFlight)->Arg(0)->Arg(1)->Arg(10);

}  // namespace

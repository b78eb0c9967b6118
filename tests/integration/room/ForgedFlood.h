#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace room::test {

// Datagrams to a room service on 127.0.0.1 from thousands of source addresses that are not
// the sender's to listen on, as a flood with forged sources arrives from the internet. On
// Linux every 127.x.y.z is a local address, so one unprivileged socket can put any of them on
// its datagrams (IP_PKTINFO); answers go to those addresses and the flood never reads them
// as a sender, only counts what came back, which is what the forged addresses' owners
// would receive.
struct ForgedFloodOptions {
  std::uint16_t port = 0;
  double datagramsPerSecond = 6000;
  int addresses = 10'000;  // 127.1.0.1 onwards
  // What the flood sends, in turn: ENet's plain connect (as the service's old clients and the
  // original attack sent it), a connect with a guessed cookie, and a cookie request.
  bool plainConnects = true;
  bool guessedCookies = true;
  bool cookieRequests = true;
};

class ForgedFlood {
 public:
  explicit ForgedFlood(ForgedFloodOptions options);
  ~ForgedFlood();
  ForgedFlood(const ForgedFlood&) = delete;
  ForgedFlood& operator=(const ForgedFlood&) = delete;

  void Stop();

  std::uint64_t DatagramsSent() const { return sent_.load(); }
  std::uint64_t BytesSent() const { return bytesSent_.load(); }
  std::uint64_t DatagramsBack() const { return back_.load(); }
  std::uint64_t BytesBack() const { return bytesBack_.load(); }
  // Datagrams a second over the run so far.
  double Rate() const;

 private:
  void Run();

  ForgedFloodOptions options_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> sent_{0}, bytesSent_{0}, back_{0}, bytesBack_{0};
  std::atomic<double> seconds_{0};
  std::thread thread_;
};

}  // namespace room::test

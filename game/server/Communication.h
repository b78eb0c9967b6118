#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/base/SingletonComponent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpForm.h"
#include "platform/net/ServerSettings.h"

namespace game {

// The one channel to the game's HTTP server. Each Send is one form post to "{base}/{script}" with the
// access key as its first field; the reply is handed back on the main thread from this component's
// Update, so endpoint callbacks may touch game state and preferences directly. No queue, no retries:
// what the server or the network says goes straight to the caller.
//
// It belongs in the base scene, which is never unloaded, so one instance serves the whole run.
class Communication : public SingletonComponent<Communication> {
 public:
  // `code` is the HTTP status, 0 when no complete response arrived; only 200 is success.
  using OnFinish = std::function<void(std::int64_t code, const std::string& text)>;

  void Configure(const platform::ServerSettings& settings);
  const std::string& baseUrl() const { return baseUrl_; }
  std::chrono::milliseconds timeout() const { return timeout_; }

  // `url` is the script name only ("insert_record.json.php"). Returns at once; `onFinish` runs exactly
  // once, in a later frame.
  void Send(std::string_view url, const platform::HttpForm& parameters, OnFinish onFinish);

  // Whether a request can get out at all; the ranking asks before it sends.
  bool HasNetwork() const;
  // Replaces the device query, e.g. to play a machine without network.
  void SetReachability(std::function<bool()> query) { reachability_ = std::move(query); }

  // Exchanges sent and not yet called back.
  std::size_t InFlight() const { return client_ ? client_->InFlight() : 0; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void Report(const std::string& url, const platform::HttpResponse& response);

  std::string baseUrl_;
  std::string apiKey_{platform::ServerSettings::kDefaultApiKey};
  std::chrono::milliseconds timeout_ = platform::ServerSettings::kDefaultTimeout;
  std::function<bool()> reachability_;
  std::unique_ptr<platform::HttpClient> client_;
};

}  // namespace game

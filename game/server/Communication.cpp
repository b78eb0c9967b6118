#include "game/server/Communication.h"

#include "engine/core/Debug.h"
#include "platform/net/NetworkReachability.h"
#include "sim/contract/ServerContract.h"

namespace game {

void Communication::Awake() {
  if (!client_) client_ = std::make_unique<platform::HttpClient>();
}

void Communication::Configure(const platform::ServerSettings& settings) {
  baseUrl_ = settings.serverUrl;
  apiKey_ = settings.apiKey;
  timeout_ = settings.timeout;
}

void Communication::Send(std::string_view url, const platform::HttpForm& parameters, OnFinish onFinish) {
  if (!client_) client_ = std::make_unique<platform::HttpClient>();
  platform::HttpForm form;
  form.Add(contract::field::kApiKey, apiKey_);
  for (const auto& [name, value] : parameters.fields()) form.Add(name, value);

  // Without a configured address the post goes nowhere; curl reports that like any unreachable server,
  // so the caller still hears back once, in a later frame.
  std::string address = baseUrl_.empty() ? std::string() : baseUrl_ + "/" + std::string(url);
  client_->Post(address, form, timeout_,
                [address, onFinish = std::move(onFinish)](platform::HttpResponse response) {
                  Report(address, response);
                  if (onFinish) onFinish(response.status, response.body);
                });
}

bool Communication::HasNetwork() const {
  if (reachability_) return reachability_();
  return platform::NetworkReachability::CanReach(baseUrl_);
}

void Communication::Update() {
  if (client_) client_->Pump();
}

void Communication::OnDestroy() {
  client_.reset();
}

void Communication::Report(const std::string& url, const platform::HttpResponse& response) {
  // A network failure has nothing to say beyond "no answer"; a server that answered is worth a line.
  if (response.networkFailure()) return;
  if (response.status == 200) {
    engine::Debug::Log("success:{}", response.status);
  } else {
    engine::Debug::Log("error:{},{}, {}", url, response.status, response.error);
  }
}

}  // namespace game

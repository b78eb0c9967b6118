#include "platform/room/RoomDirectory.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

namespace platform {

RoomDirectoryAnswer RoomDirectory::Ask(const ServerSettings& server) {
  RoomDirectoryAnswer answer;
  if (!server.HasServerUrl()) return answer;
  const HttpResponse response =
      HttpClient::PostAndWait(server.serverUrl + "/" + kScript, HttpForm{{"api", server.apiKey}}, kTimeout);
  if (response.networkFailure()) {
    answer.problem = "the game server did not answer: " + response.error;
    return answer;
  }
  // An older server without the script answers 404: it simply has no directory.
  if (response.status == 404) return answer;
  const auto json = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
  const auto address = json.is_object() ? json.find("address") : json.end();
  if (response.status != 200 || address == json.end() || !address->is_string()) {
    answer.problem = "the game server answered " + std::to_string(response.status) + " without an address";
    return answer;
  }
  const std::string& text = address->get_ref<const std::string&>();
  if (text.empty()) return answer;
  try {
    answer.address = RoomSettings::ParseAddress(text, "the game server's room service");
  } catch (const std::exception& e) {
    answer.problem = e.what();
  }
  return answer;
}

}  // namespace platform

#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace backend::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ApiReply {
  int status = 0;  // 0 when no response arrived
  std::string body;
  nlohmann::ordered_json json;  // discarded when the body is not JSON
};

// Posts forms to a running server the way the game's channel does: URL-encoded, "api" first.
class ApiClient {
 public:
  ApiClient(std::string host, int port, std::string basePath, std::string apiKey);
  ~ApiClient();

  ApiReply Post(const std::string& script, const Fields& fields) const;
  // Without adding the "api" field, for testing the key check itself.
  ApiReply PostRaw(const std::string& path, const Fields& fields) const;
  ApiReply Get(const std::string& path) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::string basePath_;
  std::string apiKey_;
};

}  // namespace backend::test

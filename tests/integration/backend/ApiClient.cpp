/*
 * Sends requests through cpp-httplib and turns each result into an ApiReply. Post adds the key and
 * the base path, then hands over to PostRaw, which encodes the form; PostRaw and Get use the path
 * exactly as given. A failed connection is reported as status 0 with an empty body.
 */
#include "tests/integration/backend/ApiClient.h"

#include <httplib.h>

namespace backend::test {
namespace {

ApiReply ToReply(const httplib::Result& result) {
  ApiReply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  // With exceptions off, a body that is not JSON gives a discarded value, so tests can still check
  // its status and text.
  reply.json = nlohmann::ordered_json::parse(reply.body, nullptr, false);
  return reply;
}

}  // namespace

class ApiClient::Impl {
 public:
  Impl(const std::string& host, int port) : client(host, port) {
    client.set_connection_timeout(10);
    client.set_read_timeout(60);
  }
  httplib::Client client;
};

ApiClient::ApiClient(std::string host, int port, std::string basePath, std::string apiKey)
    : impl_(std::make_unique<Impl>(host, port)), basePath_(std::move(basePath)), apiKey_(std::move(apiKey)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
ApiClient::~ApiClient() = default;

ApiReply ApiClient::Post(const std::string& script, const Fields& fields) const {
  Fields withKey{{"api", apiKey_}};
  withKey.insert(withKey.end(), fields.begin(), fields.end());
  return PostRaw(basePath_ + "/" + script, withKey);
}

ApiReply ApiClient::PostRaw(const std::string& path, const Fields& fields) const {
  std::string body;
  for (const auto& [name, value] : fields) {
    // Joins the encoded pairs in their given order, for example "api=k&name=w1".
    if (!body.empty()) body += '&';
    body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
  }
  return ToReply(impl_->client.Post(path.c_str(), body, "application/x-www-form-urlencoded"));
}

ApiReply ApiClient::Get(const std::string& path) const {
  return ToReply(impl_->client.Get(path.c_str()));
}

}  // namespace backend::test

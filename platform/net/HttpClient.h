#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpForm.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// Form posts over libcurl's multi interface, driven by the caller's frame loop: Post returns at once,
// the transfers move in the background of Pump, and each callback runs exactly once, inside a later
// Pump, on the thread that pumps. Any number of posts may be in flight; callbacks come in the order
// the exchanges finished. Destroying the client abandons what is still in flight without calling back.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse response)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `url` is absolute, http or https. `timeout` covers the whole exchange, connecting included.
  void Post(const std::string& url, const HttpForm& form, std::chrono::milliseconds timeout,
            Callback callback);

  // Moves every transfer along without waiting, then runs the callbacks of those that finished.
  void Pump();

  // Exchanges started and not yet called back.
  std::size_t InFlight() const;

  // One post that blocks until it has finished; for start-up checks, never from the frame loop.
  static HttpResponse PostAndWait(const std::string& url, const HttpForm& form,
                                  std::chrono::milliseconds timeout);

 private:
  struct Transfer;
  struct Finished {
    Callback callback;
    HttpResponse response;
  };

  void Fail(Callback callback, std::string error);

  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  // Posts that could not even be started; they are reported on the next Pump, never inside Post.
  std::vector<Finished> refused_;
};

}  // namespace platform

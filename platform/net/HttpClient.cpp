/*
 * Posts forms over HTTP with libcurl, either driven step by step by Pump or blocking in
 * PostAndWait. Both ways set up and read a Transfer, which owns the curl handle and the buffers
 * curl writes to. Post only queues work; the transfer advances and its callback runs when Pump is
 * called, so the owner must keep calling it. Failures to start are queued as well, so the caller
 * hears of them in the same way.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

bool GlobalInit() {
  // libcurl wants this once per process before any handle exists; a function-local static makes the
  // first client do it, from whichever thread gets there first.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// libcurl may call this several times for one response, and it aborts the transfer when the
// returned count differs from the bytes it handed over.
size_t Append(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

// Copying is ruled out because curl keeps the addresses of `error`, `body` and the object itself.
// Post therefore holds it by unique_ptr, so it stays in place while the list of transfers grows.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  Callback callback;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    // The handle goes before the header list, which it still refers to.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }

  // Everything a post needs, shared by the pumped and the blocking path. False when libcurl refused an
  // option, which leaves `error` filled.
  bool Prepare(const std::string& url, const HttpForm& form, std::chrono::milliseconds timeout) {
    easy = curl_easy_init();
    if (easy == nullptr) {
      std::snprintf(error, sizeof error, "cannot create a transfer");
      return false;
    }
    // Without "Expect:" curl holds a large body (a long replay) back for a second waiting for a
    // 100-continue that a plain server never sends.
    headers = curl_slist_append(nullptr, "Expect:");
    const std::string encoded = form.Encode();
    // The chain stops at the first option refused. The size is set before the body is copied, so
    // that curl copies exactly that many bytes instead of stopping at a zero byte. It makes its
    // own copy, because `encoded` ends with this function while the transfer runs on.
    const bool ok =
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size())) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, encoded.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count())) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK;
    if (!ok && error[0] == '\0') std::snprintf(error, sizeof error, "cannot set up a post to this address");
    return ok;
  }

  // Only transport failures fill `error`: a 404 answer is CURLE_OK to curl and comes back as
  // status 404 with its body. The body is moved out, so this is called once per transfer, while
  // the handle still exists.
  HttpResponse Result(CURLcode result) {
    HttpResponse response;
    response.body = std::move(body);
    if (result == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      response.status = code;
    } else {
      response.error = error[0] != '\0' ? error : curl_easy_strerror(result);
    }
    return response;
  }
};

HttpClient::HttpClient() {
  if (GlobalInit()) multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Handles leave the multi handle before they are cleaned up, and the multi handle goes last.
  // Callbacks still waiting are dropped without being called.
  for (auto& transfer : transfers_) curl_multi_remove_handle(multi, transfer->easy);
  transfers_.clear();
  if (multi != nullptr) curl_multi_cleanup(multi);
}

void HttpClient::Post(const std::string& url, const HttpForm& form, std::chrono::milliseconds timeout,
                      Callback callback) {
  if (multi_ == nullptr) return Fail(std::move(callback), "the HTTP client could not start");
  auto transfer = std::make_unique<Transfer>();
  if (!transfer->Prepare(url, form, timeout)) return Fail(std::move(callback), transfer->error);
  // The callback is handed to the transfer only after this succeeds, because Fail needs it
  // otherwise.
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy) != CURLM_OK) {
    return Fail(std::move(callback), "cannot start the transfer");
  }
  transfer->callback = std::move(callback);
  transfers_.push_back(std::move(transfer));
}

// Keeps the failure for the next Pump, so a callback never runs inside Post.
void HttpClient::Fail(Callback callback, std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  refused_.push_back({std::move(callback), std::move(response)});
}

void HttpClient::Pump() {
  if (transfers_.empty() && refused_.empty()) return;
  // Takes over the waiting failures; a post refused during the callbacks below lands in the
  // emptied list and is delivered by the next Pump.
  std::vector<Finished> finished = std::move(refused_);
  refused_.clear();

  if (!transfers_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    // Does what can be done now and returns without waiting for the network, so one call rarely
    // completes a transfer.
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Prepare stored the Transfer's address in the handle; here it is only compared with the
      // owned ones, to find which of them finished.
      void* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [owner](const auto& transfer) { return transfer.get() == owner; });
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*it);
      transfers_.erase(it);
      // The message points into the handle, so take the result before the handle goes.
      const CURLcode result = message->data.result;
      curl_multi_remove_handle(multi, transfer->easy);
      finished.push_back({std::move(transfer->callback), transfer->Result(result)});
    }
  }

  // Callbacks run after the bookkeeping, so one that posts again cannot disturb the loop above.
  for (auto& done : finished) {
    if (done.callback) done.callback(std::move(done.response));
  }
}

// Refused posts count until they are delivered, so pumping until this reaches zero also brings
// their callbacks.
std::size_t HttpClient::InFlight() const {
  return transfers_.size() + refused_.size();
}

HttpResponse HttpClient::PostAndWait(const std::string& url, const HttpForm& form,
                                     std::chrono::milliseconds timeout) {
  Transfer transfer;
  // If the global start fails, Prepare is skipped and `error` is still empty, which selects the
  // fixed text below. This path uses no member state and blocks until curl finishes or the timeout
  // passes.
  if (!GlobalInit() || !transfer.Prepare(url, form, timeout)) {
    HttpResponse response;
    response.error = transfer.error[0] != '\0' ? transfer.error : "the HTTP client could not start";
    return response;
  }
  return transfer.Result(curl_easy_perform(transfer.easy));
}

}  // namespace platform

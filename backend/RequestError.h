#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// The "error" values a reply can carry. The game only tests them against 0, but operators reading
// a reply by hand get a stable number per kind of failure.
enum class ErrorCode : int {
  kNone = 0,
  kNotFound = 1,
  kBadRequest = 2,
  kAccessDenied = 3,
  kTooLarge = 4,
  kServerFault = 5,
  kUnknownScript = 6,
  kRecordRejected = 7,
};

// Thrown by a script to refuse a request; the server turns it into a JSON error reply and nothing
// the script meant to store has been stored.
class RequestError : public std::runtime_error {
 public:
  RequestError(ErrorCode code, int httpStatus, const std::string& message)
      : std::runtime_error(message), code_(code), httpStatus_(httpStatus) {}

  // A write for a user id the server never handed out.
  static RequestError UnknownUser() { return RequestError(ErrorCode::kNotFound, 404, "no such user"); }

  static RequestError BadField(const std::string& field, const std::string& why) {
    return RequestError(ErrorCode::kBadRequest, 400, "field \"" + field + "\": " + why);
  }

  ErrorCode Code() const { return code_; }
  int HttpStatus() const { return httpStatus_; }

 private:
  ErrorCode code_;
  int httpStatus_;
};

}  // namespace backend

#include "backend/ApiKey.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend {
namespace {

bool IsUsableKey(std::string_view key) {
  if (key.empty() || key.size() > 256) return false;
  for (unsigned char c : key) {
    if (c <= ' ' || c >= 0x7f) return false;
  }
  return true;
}

std::string TrimLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

ApiKey::ApiKey(std::string key) : key_(std::move(key)) {
  // The message deliberately leaves the key out: a typo in a key is still most of the key.
  if (!IsUsableKey(key_)) throw std::invalid_argument("the access key must be 1-256 printable characters");
}

ApiKey ApiKey::Load(const std::optional<std::filesystem::path>& keyFile) {
  if (keyFile) {
    std::ifstream in(*keyFile);
    if (!in) throw std::runtime_error("cannot read the access key file " + keyFile->string());
    std::ostringstream text;
    text << in.rdbuf();
    return ApiKey(TrimLineEnd(text.str()));
  }
  if (const char* fromEnv = std::getenv("MOWRACE_API_KEY"); fromEnv && *fromEnv) return ApiKey(fromEnv);
  return ApiKey(std::string(kDefault));
}

bool ApiKey::Matches(std::string_view candidate) const {
  // Walk the whole stored key whatever the candidate looks like; only the length leaks, and every
  // deployment's key length is public anyway.
  unsigned diff = candidate.size() == key_.size() ? 0u : 1u;
  for (size_t i = 0; i < key_.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(key_[i]);
    const unsigned char b = i < candidate.size() ? static_cast<unsigned char>(candidate[i]) : 0;
    diff |= static_cast<unsigned>(a ^ b);
  }
  return diff == 0;
}

}  // namespace backend

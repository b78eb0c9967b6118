#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/contract/ServerContract.h"

namespace backend {

// The fields of one form post, with the typed reads the scripts need. Every read either returns a
// value that passed its rule or throws RequestError naming the field, so a script never stores
// anything half-checked.
class Form {
 public:
  static constexpr size_t kMaxNameLength = game::contract::limit::kMaxNameLength;
  // The largest value the game's int fields can carry.
  static constexpr int64_t kMaxInt = game::contract::limit::kMaxInt;

  Form() = default;
  explicit Form(std::vector<std::pair<std::string, std::string>> fields);

  // An application/x-www-form-urlencoded body. Throws RequestError on a broken %-escape.
  static Form ParseUrlEncoded(std::string_view body);

  void Add(std::string name, std::string value);

  bool Has(std::string_view name) const;
  const std::string& Text(std::string_view name) const;
  int64_t Integer(std::string_view name, int64_t min, int64_t max) const;
  // User ids are positive; 0 is the game's "not registered".
  int64_t UserId(std::string_view name) const { return Integer(name, 1, kMaxId); }
  int64_t UserIdOrZero(std::string_view name) const { return Integer(name, 0, kMaxId); }
  std::string TrackId(std::string_view name) const;
  // A player name as typed: 1 to kMaxNameLength code points, not blank, no control characters.
  std::string Name(std::string_view name) const;
  // Like Name, but empty is allowed (fields the game fills from a possibly unset preference).
  std::string OptionalName(std::string_view name) const;

  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  static constexpr int64_t kMaxId = game::contract::limit::kMaxInt;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace backend

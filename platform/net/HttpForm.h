#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The text fields of an HTML form post, kept in the order they were added: the game's server reads
// "api" first and the scripts were written against a fixed field order.
class HttpForm {
 public:
  using Field = std::pair<std::string, std::string>;

  HttpForm() = default;
  HttpForm(std::initializer_list<Field> fields) : fields_(fields) {}

  HttpForm& Add(std::string name, std::string value);
  // Plain decimal with a leading '-' when negative, as the server parses it.
  HttpForm& Add(std::string name, std::int64_t value);
  HttpForm& Add(std::string name, int value) {
    return Add(std::move(name), static_cast<std::int64_t>(value));
  }
  HttpForm& Add(std::string name, const char* value) { return Add(std::move(name), std::string(value)); }

  const std::vector<Field>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

  // application/x-www-form-urlencoded: "name=value&name=value", space as '+', everything outside the
  // unreserved set percent-encoded (UTF-8 bytes as they stand).
  std::string Encode() const;
  static std::string EncodeComponent(std::string_view text);

 private:
  std::vector<Field> fields_;
};

}  // namespace platform

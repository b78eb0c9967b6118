#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A shipped data file that cannot be used. The game cannot start without its data, so this ends the
// start-up with a message that names the asset and, for a syntax error, the byte where it went wrong.
class DataError : public std::runtime_error {
 public:
  DataError(std::string asset, const std::string& detail, const std::string& file = "")
      : std::runtime_error(asset + (file.empty() ? "" : " (" + file + ")") + ": " + detail),
        asset_(std::move(asset)) {}

  const std::string& asset() const { return asset_; }

 private:
  std::string asset_;
};

// A problem inside one record or table, before it is known which asset it came from; the loader turns
// it into a DataError that names the asset.
class DataFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game

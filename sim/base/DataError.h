#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A shipped data file that cannot be used. The game cannot start without its data, so this ends the
// start-up with one message that names the file and the line where it went wrong:
//   ".../MasterData/MasterShop.json:12: masterArray[0]: key "price" must be a number, not string"
// When the file is not known (text handed in directly) the asset path stands in for it.
class DataError : public std::runtime_error {
 public:
  DataError(std::string asset, const std::string& detail, const std::string& file = "", std::size_t line = 0)
      : std::runtime_error(Where(asset, file, line) + ": " + detail),
        asset_(std::move(asset)),
        file_(file),
        line_(line) {}

  const std::string& asset() const { return asset_; }
  // Where the text came from, when known.
  const std::string& file() const { return file_; }
  // 1-based; 0 when the fault has no place in the text (a missing file).
  std::size_t line() const { return line_; }

 private:
  static std::string Where(const std::string& asset, const std::string& file, std::size_t line) {
    std::string where = file.empty() ? asset : file;
    // Appended piece by piece: GCC 12 warns (falsely, -Wrestrict) on ":" + a temporary string here.
    if (line > 0) where.append(":").append(std::to_string(line));
    return where;
  }

  std::string asset_;
  std::string file_;
  std::size_t line_ = 0;
};

// A problem inside one record or table, before it is known which asset it came from; the loader turns
// it into a DataError that names the asset. `path` leads from the document's root to the value at
// fault (member names and array indices), so the loader can find its line in the text.
class DataFormatError : public std::runtime_error {
 public:
  using Step = std::variant<std::string, std::size_t>;

  explicit DataFormatError(const std::string& what, std::vector<Step> path = {})
      : std::runtime_error(what), path_(std::move(path)) {}

  const std::vector<Step>& path() const { return path_; }

  // The same fault seen from one level further out: `outer` leads to where this error's path starts.
  DataFormatError Within(const std::vector<Step>& outer, const std::string& prefix) const {
    std::vector<Step> path = outer;
    path.insert(path.end(), path_.begin(), path_.end());
    return DataFormatError(prefix + what(), std::move(path));
  }

 private:
  std::vector<Step> path_;
};

}  // namespace game

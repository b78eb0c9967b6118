#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/DataError.h"

namespace game {

// Reading the shipped JSON assets, with every failure reported as a DataError naming the asset.
class JsonAsset {
 public:
  // The asset's text through the engine's resources; throws DataError when it is missing.
  static std::string LoadText(std::string_view assetPath);

  // Parses `text`; a syntax error names the asset, the byte, and its line and column.
  static nlohmann::json Parse(std::string_view assetPath, std::string_view text);

  // Runs `read` (which parses `text` itself) and turns whatever it throws into a DataError for the asset.
  // `file` is where the text came from, for the message.
  template <typename Read>
  static auto Guard(std::string_view assetPath, std::string_view text, Read&& read,
                    const std::string& file = "") -> decltype(read()) {
    try {
      return read();
    } catch (const nlohmann::json::parse_error& e) {
      throw DataError(std::string(assetPath), SyntaxErrorText(text, e.byte, e.what()), file,
                      LineAtByte(text, e.byte));
    } catch (const nlohmann::json::exception& e) {
      throw DataError(std::string(assetPath), Describe(e), file);
    } catch (const DataFormatError& e) {
      throw DataError(std::string(assetPath), e.what(), file, LineOf(text, e.path()));
    }
  }

  // The line of the value that `path` leads to in well-formed JSON `text`; where a step is not found,
  // the line of the deepest value found on the way.
  static std::size_t LineOf(std::string_view text, const std::vector<DataFormatError::Step>& path);

  // The message of a library exception without its internal "[json.exception.…]" tag.
  static std::string Describe(const nlohmann::json::exception& e);

  // Loads and parses an asset path and hands the document to `read`.
  template <typename Read>
  static auto Load(std::string_view assetPath, Read&& read) {
    std::string file = FileOf(assetPath);
    std::string text = LoadText(assetPath);
    return Guard(
        assetPath, text, [&] { return read(text); }, file);
  }

 private:
  static std::string FileOf(std::string_view assetPath);
  static std::string SyntaxErrorText(std::string_view text, std::size_t byte, std::string_view what);
  // The line holding the library's 1-based byte position.
  static std::size_t LineAtByte(std::string_view text, std::size_t byte);
};

}  // namespace game

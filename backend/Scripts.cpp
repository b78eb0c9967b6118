#include "backend/Scripts.h"

#include "backend/scripts/RoomDirectoryScripts.h"

namespace backend {

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass for control characters without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

ScriptTable GameScripts(RecordRules rules) {
  ScriptTable table;
  AddUserScripts(table);
  AddRecordScripts(table, std::move(rules));
  AddReplayScripts(table);
  AddMessageScripts(table);
  AddRoomDirectoryScripts(table);
  return table;
}

}  // namespace backend

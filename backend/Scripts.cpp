#include "backend/Scripts.h"

namespace backend {

ScriptTable GameScripts() {
  ScriptTable table;
  AddUserScripts(table);
  AddRecordScripts(table);
  AddReplayScripts(table);
  AddMessageScripts(table);
  return table;
}

}  // namespace backend

#pragma once

#include <filesystem>

namespace backend {

// Copies a SQLite database that a running server may be writing, page by page through SQLite's
// online backup, into `to`: one consistent state of the whole database, taken without stopping the
// writers. The copy is written beside `to` and renamed into place once it is complete and passes
// SQLite's quick check, so `to` is never half a database; it is readable by its owner only. Throws
// std::runtime_error naming the file at fault.
void BackUpSqlite(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates `file` empty and readable by its owner only when it does not exist yet; SQLite then gives
// its -wal and -shm files the same permissions. An existing file keeps its own.
void CreatePrivateFile(const std::filesystem::path& file);

}  // namespace backend

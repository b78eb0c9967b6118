#include "backend/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace backend {
namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Database Open(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  Database owned(db, &sqlite3_close);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.string() + ": " +
                             (db ? sqlite3_errmsg(db) : "out of memory"));
  sqlite3_busy_timeout(db, 10000);
  return owned;
}

}  // namespace

void CreatePrivateFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    close(fd);
  } else if (errno != EEXIST) {
    throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
  }
}

void BackUpSqlite(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(from, missing))
    throw std::runtime_error(from.string() + " is not a database file");
  const Database source = Open(from, SQLITE_OPEN_READONLY);
  const std::filesystem::path partial = to.string() + ".partial";
  std::filesystem::remove(partial);
  CreatePrivateFile(partial);
  try {
    {
      const Database target = Open(partial, SQLITE_OPEN_READWRITE);
      sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
      if (!backup)
        throw std::runtime_error("cannot back up " + from.string() + ": " + sqlite3_errmsg(target.get()));
      // Copying everything in one step holds one read snapshot of the source for the whole copy,
      // which in WAL mode never blocks the server's writers.
      int rc = SQLITE_OK;
      do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE)
        throw std::runtime_error("backing up " + from.string() + " failed: " + sqlite3_errstr(rc));
      char* error = nullptr;
      std::string verdict;
      const int checked = sqlite3_exec(
          target.get(), "PRAGMA quick_check",
          [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
          },
          &verdict, &error);
      const std::string message = error ? error : "";
      sqlite3_free(error);
      if (checked != SQLITE_OK || verdict != "ok")
        throw std::runtime_error("the copy of " + from.string() + " does not check out: " + message +
                                 verdict);
    }
    std::filesystem::rename(partial, to);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw;
  }
}

}  // namespace backend

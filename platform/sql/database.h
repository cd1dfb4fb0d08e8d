// One SQLite database file (or an in-memory database), used on one
// sequence. Errors are logged and reported through return values; a
// database that failed to open answers every statement with failure.
#ifndef SQL_DATABASE_H_
#define SQL_DATABASE_H_

#include <string>
#include <string_view>
#include <utility>

#include "base/files/file_path.h"

struct sqlite3;

namespace sql {

class Statement;

class Database {
 public:
  Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Names the database's user in its log lines ("sql(<tag>): ..."); set it
  // before Open().
  void set_histogram_tag(std::string tag) { histogram_tag_ = std::move(tag); }
  const std::string& histogram_tag() const { return histogram_tag_; }

  // Opens (creating when missing) the file; false, logged, when it cannot
  // be opened or is not a database.
  bool Open(const base::FilePath& path);
  bool OpenInMemory();
  void Close();
  bool is_open() const { return db_ != nullptr; }

  // Runs one or more statements without results.
  bool Execute(std::string_view sql);
  bool DoesTableExist(std::string_view table);
  int64_t GetLastInsertRowId() const;
  int GetLastChangeCount() const;
  bool BeginTransaction();
  bool CommitTransaction();
  void RollbackTransaction();

  // The text of the last error, for logs.
  std::string GetErrorMessage() const;
  // The last Open() failed because another connection holds the file
  // locked (the file itself may be sound).
  bool open_failed_locked() const { return open_failed_locked_; }

 private:
  friend class Statement;
  // Checks that the file really is a database.
  bool Validate();
  // "(<tag>)", or nothing without a tag.
  std::string LogTag() const;

  sqlite3* db_ = nullptr;
  std::string histogram_tag_;
  bool open_failed_locked_ = false;
};

}  // namespace sql

#endif  // SQL_DATABASE_H_

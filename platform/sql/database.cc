/*
 * Wraps one SQLite connection: opening it, checking it, and running plain SQL on it. db_ is null
 * while the database is closed, and running SQL then fails instead of reaching SQLite. Open() may
 * be called again; it closes the earlier connection first.
 */
#include "sql/database.h"

#include <sqlite3.h>

#include "base/logging.h"
#include "sql/statement.h"

namespace sql {

Database::Database() = default;

Database::~Database() {
  Close();
}

bool Database::Open(const base::FilePath& path) {
  Close();
  open_failed_locked_ = false;
  int rc = sqlite3_open_v2(
      path.value().c_str(), &db_,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
      nullptr);
  // SQLite usually hands out a handle even when opening fails; it supplies the message and still
  // has to be closed.
  if (rc != SQLITE_OK) {
    LOG(ERROR) << "sql" << LogTag() << ": cannot open " << path.value() << ": "
               << (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Close();
    return false;
  }
  // A locked file makes statements fail quickly instead of waiting.
  sqlite3_busy_timeout(db_, 100);
  // SQLite reads the file lazily, so a bad or locked one shows up at this first query.
  if (!Validate()) {
    // Read before Close() drops the handle that holds it.
    const int error = sqlite3_errcode(db_);
    Close();
    open_failed_locked_ = error == SQLITE_BUSY || error == SQLITE_LOCKED;
    return false;
  }
  return true;
}

bool Database::OpenInMemory() {
  Close();
  if (sqlite3_open_v2(
          ":memory:", &db_,
          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
          nullptr) != SQLITE_OK) {
    LOG(ERROR) << "sql: cannot open an in-memory database";
    Close();
    return false;
  }
  return true;
}

bool Database::Validate() {
  // Reading the schema fails for a file that is not a database, a damaged
  // one and a locked one.
  Statement check(*this, "SELECT count(*) FROM sqlite_master");
  // count(*) gives a row even for a new, empty file, so no row means an error.
  if (!check.is_valid() || !check.Step()) {
    LOG(ERROR) << "sql" << LogTag()
               << ": not a usable database: " << GetErrorMessage();
    return false;
  }
  return true;
}

void Database::Close() {
  if (db_) {
    // The v2 call tolerates statements that are still open: SQLite frees the connection when the
    // last of them is finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

bool Database::Execute(std::string_view sql) {
  if (!db_) {
    return false;
  }
  // sqlite3_exec() needs a terminated string, which a view does not promise. It stops at the first
  // failing statement, and earlier ones keep their effect unless a transaction is rolled back.
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    LOG(ERROR) << "sql" << LogTag() << ": " << (error ? error : "error")
               << " in: " << text;
    sqlite3_free(error);
    return false;
  }
  return true;
}

bool Database::DoesTableExist(std::string_view table) {
  Statement s(*this,
              "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
  s.BindString(0, table);
  return s.Step();
}

int64_t Database::GetLastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int Database::GetLastChangeCount() const {
  return db_ ? sqlite3_changes(db_) : 0;
}

bool Database::BeginTransaction() {
  // SQLite does not nest BEGIN: a second one before COMMIT or ROLLBACK returns false.
  return Execute("BEGIN");
}

bool Database::CommitTransaction() {
  return Execute("COMMIT");
}

void Database::RollbackTransaction() {
  Execute("ROLLBACK");
}

std::string Database::LogTag() const {
  return histogram_tag_.empty() ? std::string() : "(" + histogram_tag_ + ")";
}

std::string Database::GetErrorMessage() const {
  return db_ ? sqlite3_errmsg(db_) : "database not open";
}

}  // namespace sql

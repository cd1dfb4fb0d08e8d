/*
 * Runs one prepared SQLite statement: bind parameters, Step() through rows while reading columns,
 * then Reset() to use it again. It keeps a reference to its Database, which has to outlive it.
 * stmt_ stays null when preparing failed, and the methods check it before calling SQLite.
 */
#include "sql/statement.h"

#include <sqlite3.h>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "sql/database.h"

namespace sql {

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  if (!db_.db_) {
    return;
  }
  // The size is passed, so the view needs no terminator. SQLite compiles just the first statement
  // in the text.
  if (sqlite3_prepare_v2(db_.db_, sql.data(), static_cast<int>(sql.size()),
                         &stmt_, nullptr) != SQLITE_OK) {
    LOG(ERROR) << "sql" << db_.LogTag()
               << ": cannot prepare: " << sqlite3_errmsg(db_.db_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  if (stmt_) {
    sqlite3_finalize(stmt_);
  }
}

void Statement::BindInt64(int index, int64_t value) {
  if (stmt_) {
    // SQLite numbers parameters from 1, callers from 0.
    sqlite3_bind_int64(stmt_, index + 1, value);
  }
}

void Statement::BindString(int index, std::string_view value) {
  if (stmt_) {
    // SQLITE_TRANSIENT makes SQLite copy the text; BindString16() passes a temporary that is gone
    // before the statement runs.
    sqlite3_bind_text(stmt_, index + 1, value.data(),
                      static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
}

void Statement::BindDouble(int index, double value) {
  if (stmt_) {
    sqlite3_bind_double(stmt_, index + 1, value);
  }
}

void Statement::BindString16(int index, std::u16string_view value) {
  BindString(index, base::UTF16ToUTF8(value));
}

bool Statement::Step() {
  if (!stmt_) {
    return false;
  }
  succeeded_ = false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    succeeded_ = true;
  } else {
    LOG(ERROR) << "sql" << db_.LogTag()
               << ": step failed: " << sqlite3_errmsg(db_.db_);
  }
  return false;
}

bool Statement::Run() {
  if (!stmt_) {
    return false;
  }
  succeeded_ = false;
  int rc = sqlite3_step(stmt_);
  // One step is enough for a statement without results; a returned row also counts as success.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    LOG(ERROR) << "sql: run failed: " << sqlite3_errmsg(db_.db_);
    return false;
  }
  succeeded_ = true;
  return true;
}

void Statement::Reset() {
  succeeded_ = false;
  if (stmt_) {
    // SQLite refuses new bindings on a stepped statement until it is reset, and a reset alone
    // keeps the old values.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

int64_t Statement::ColumnInt64(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::ColumnString(int column) const {
  if (!stmt_) {
    return std::string();
  }
  // Fetched before the size, because this call may convert the value to UTF-8 and so change its
  // length. The pointer is null for SQL NULL, which reads as an empty string.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(size))
              : std::string();
}

double Statement::ColumnDouble(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0;
}

std::u16string Statement::ColumnString16(int column) const {
  return base::UTF8ToUTF16(ColumnString(column));
}

}  // namespace sql

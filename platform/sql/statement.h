// A prepared statement of a Database. An invalid statement (one that failed
// to prepare, or of a closed database) fails every Step and Run and reads
// as empty columns.
#ifndef SQL_STATEMENT_H_
#define SQL_STATEMENT_H_

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace sql {

class Database;

class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool is_valid() const { return stmt_ != nullptr; }

  // Parameters are numbered from 0.
  void BindInt64(int index, int64_t value);
  void BindInt(int index, int value) { BindInt64(index, value); }
  void BindString(int index, std::string_view value);
  void BindString16(int index, std::u16string_view value);
  void BindDouble(int index, double value);

  // The next row; false at the end or on error (logged).
  bool Step();
  // After Step() returned false: whether the statement ran to its end
  // rather than stopping on an error (a damaged page, a torn file). False
  // until then, and always for an invalid statement.
  bool Succeeded() const { return succeeded_; }
  // Runs a statement without results.
  bool Run();
  // Clears the bindings and starts over.
  void Reset();

  // Columns are numbered from 0.
  int64_t ColumnInt64(int column) const;
  int ColumnInt(int column) const {
    return static_cast<int>(ColumnInt64(column));
  }
  std::string ColumnString(int column) const;
  std::u16string ColumnString16(int column) const;
  double ColumnDouble(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool succeeded_ = false;
};

}  // namespace sql

#endif  // SQL_STATEMENT_H_

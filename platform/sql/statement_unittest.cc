/*
 * Checks that Statement tells a finished query from a failed one, and that doubles survive binding
 * and reading. Each StatementTest case gets a fresh in-memory database with a table of four rows.
 */
#include "sql/statement.h"

#include <vector>

#include "gtest/gtest.h"
#include "sql/database.h"

namespace sql {
namespace {

class StatementTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db_.OpenInMemory());
    ASSERT_TRUE(db_.Execute(
        "CREATE TABLE t (x INTEGER, r REAL);"
        "INSERT INTO t VALUES (1, 0.5), (2, 1.5), (3, 2.5), (4, 3.5);"));
  }

  Database db_;
};

TEST_F(StatementTest, SucceededTellsTheEndFromAnError) {
  const struct {
    const char* name;
    const char* sql;
    std::vector<int64_t> rows;
    bool succeeded;
  } kCases[] = {
      {"all rows", "SELECT x FROM t ORDER BY x", {1, 2, 3, 4}, true},
      {"no rows", "SELECT x FROM t WHERE x > 9", {}, true},
      // abs() of the smallest integer overflows on the third row: the rows
      // before it come back, then the statement fails (rows come in rowid
      // order; a sort would read them all first).
      {"fails while stepping",
       "SELECT CASE WHEN x = 3 THEN abs(x - 3 - 9223372036854775807 - 1) "
       "ELSE x END FROM t",
       {1, 2},
       false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Statement statement(db_, test.sql);
    ASSERT_TRUE(statement.is_valid());
    EXPECT_FALSE(statement.Succeeded());
    std::vector<int64_t> rows;
    // Succeeded() has to stay false while rows come; after the loop it separates the end of the
    // rows from an error, as Step() returns false for both.
    while (statement.Step()) {
      EXPECT_FALSE(statement.Succeeded());
      rows.push_back(statement.ColumnInt64(0));
    }
    EXPECT_EQ(test.rows, rows);
    EXPECT_EQ(test.succeeded, statement.Succeeded());
  }
}

TEST_F(StatementTest, InvalidStatementNeverSucceeds) {
  // Preparing fails as the table does not exist, so Step() has no statement to run.
  Statement statement(db_, "SELECT nothing FROM nowhere");
  EXPECT_FALSE(statement.is_valid());
  EXPECT_FALSE(statement.Step());
  EXPECT_FALSE(statement.Succeeded());
}

TEST_F(StatementTest, DoublesBindAndRead) {
  Statement statement(db_, "SELECT r, ? FROM t WHERE r >= ? ORDER BY r");
  // Index 0 fills the selected column and index 1 the WHERE limit: 2.0 leaves 2.5 and 3.5. -0.25
  // is exact in binary, so it can be compared with EXPECT_EQ.
  statement.BindDouble(0, -0.25);
  statement.BindDouble(1, 2.0);
  std::vector<double> values;
  while (statement.Step()) {
    values.push_back(statement.ColumnDouble(0));
    EXPECT_EQ(-0.25, statement.ColumnDouble(1));
  }
  EXPECT_EQ((std::vector<double>{2.5, 3.5}), values);
  EXPECT_TRUE(statement.Succeeded());
}

TEST_F(StatementTest, HistogramTagIsKept) {
  // The tag can be set and read on a database that was not opened.
  Database tagged;
  EXPECT_EQ("", tagged.histogram_tag());
  tagged.set_histogram_tag("Importer");
  EXPECT_EQ("Importer", tagged.histogram_tag());
}

}  // namespace
}  // namespace sql

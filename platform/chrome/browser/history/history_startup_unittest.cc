// The running program records the pages its tabs open in the profile's
// history file.
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "gtest/gtest.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace {

// Starts the launcher with a web address and a local file, stops it once both are open, then reads
// the database it left behind.
TEST(HistoryStartupTest, OpenedAddressesAreVisitsInTheHistoryFile) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath user_data = temp_dir.GetPath().Append("user data");
  const base::FilePath log = temp_dir.GetPath().Append("stderr.txt");
  const base::FilePath page = temp_dir.GetPath().Append("page.html");
  ASSERT_TRUE(base::WriteFile(page, "<title>Page</title>"));
  const std::string page_url = "file://" + page.value();
  // Reads the log afresh at each call, so the wait below sees new output and a failure message
  // shows the latest text.
  auto read_log = [&log] {
    std::string text;
    base::ReadFileToString(log, &text);
    return text;
  };

  std::unique_ptr<base::test::SpawnedProcess> process =
      base::test::SpawnLauncher(user_data, log,
                                {"http://example.com/", page.value()});
  ASSERT_TRUE(process->started());
  ASSERT_TRUE(process->WaitUntil(
      [&] {
        // The 2 counts the two addresses passed above; stopping earlier could end the program
        // before both visits are made.
        return read_log().find("2 waiting link(s) open in the Temporary Box") !=
               std::string::npos;
      },
      base::test::kLauncherTimeout))
      << read_log();
  // The program has to be gone before its database is opened, so that shutdown has finished
  // writing and nothing else holds the file.
  const std::optional<int> status =
      process->Stop(SIGTERM, base::test::kLauncherTimeout);
  ASSERT_TRUE(status) << read_log();
  EXPECT_EQ(base::test::ExitCodeOf(*status), 0) << read_log();

  sql::Database db;
  ASSERT_TRUE(db.Open(user_data.Append("Default").Append("History")))
      << read_log();
  // visits.url holds the id of a row in urls, hence the join. Ordering by visit id makes the
  // comparison below check the order of opening too.
  sql::Statement visits(db,
                        "SELECT urls.url FROM visits JOIN urls ON "
                        "urls.id = visits.url ORDER BY visits.id");
  // Without this, a query that does not fit the tables would show up as an empty list rather than
  // as the database's own error.
  ASSERT_TRUE(visits.is_valid()) << db.GetErrorMessage();
  std::vector<std::string> urls;
  while (visits.Step()) {
    urls.push_back(visits.ColumnString(0));
  }
  EXPECT_EQ(std::vector<std::string>({"http://example.com/", page_url}), urls)
      << read_log();
}

}  // namespace

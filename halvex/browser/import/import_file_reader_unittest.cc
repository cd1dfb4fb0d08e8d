/*
 * Runs ReadImportFile() over one folder that holds a file of each interesting sort, with a table
 * giving the expected result and contents for each name.
 */
#include "halvex/browser/import/import_file_reader.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/non_regular_files.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

using base::RegularFileRead;

TEST(ImportFileReaderTest, ReadsRegularFilesUpToTheLimit) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath dir = temp_dir.GetPath();
  ASSERT_TRUE(base::CreateDirectory(dir.Append("folder")));
  ASSERT_TRUE(base::WriteFile(dir.Append("four"), "1234"));
  ASSERT_TRUE(base::WriteFile(dir.Append("five"), "12345"));
  ASSERT_TRUE(base::test::CreateLink(dir.Append("four"), dir.Append("link")));
  ASSERT_TRUE(base::test::CreateFifo(dir.Append("fifo")));
  // "gone" is never created, so this link has no target; the next one points at itself and cannot
  // be resolved either.
  ASSERT_TRUE(base::test::CreateLink(dir.Append("gone"), dir.Append("dangle")));
  ASSERT_TRUE(base::test::CreateLink(dir.Append("loop"), dir.Append("loop")));
  ASSERT_TRUE(base::test::CreateSocketFile(dir.Append("socket")));
  struct Case {
    const char* name;
    RegularFileRead result;
    const char* contents;
  };
  // The names match the entries made above, except "missing", which must not exist.
  const Case cases[] = {
      {"four", RegularFileRead::kRead, "1234"},
      {"link", RegularFileRead::kRead, "1234"},
      {"five", RegularFileRead::kTooLarge, ""},
      {"missing", RegularFileRead::kMissing, ""},
      {"fifo", RegularFileRead::kNotRegular, ""},
      {"dangle", RegularFileRead::kNotRegular, ""},
      {"loop", RegularFileRead::kNotRegular, ""},
      {"socket", RegularFileRead::kNotRegular, ""},
      {"folder", RegularFileRead::kNotRegular, ""},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // Starting from old text shows that a refused read empties the string and does not just leave
    // it alone.
    std::string contents = "old";
    // The limit is inclusive: "four" holds exactly 4 bytes and is read, "five" holds 5 and is too
    // large.
    EXPECT_EQ(ReadImportFile(dir.Append(test_case.name), &contents, 4),
              test_case.result);
    EXPECT_EQ(contents, test_case.contents);
  }
}

}  // namespace
}  // namespace halvex

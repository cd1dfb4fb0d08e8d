/*
 * Checks the naming functions from header parsing to reservation. The first tests run tables of
 * inputs against exact names, and the later ones cover length limits, the URL fallback and
 * numbering in a real temporary folder. The reservation set outlives a test, but each run's fresh
 * folder keeps its paths apart.
 */
#include "components/download/internal/common/download_target_name.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace download {
namespace {

TEST(DownloadTargetNameTest, ContentDispositionNames) {
  struct Case {
    const char* header;
    const char* expected;  // null: none
  };
  const Case cases[] = {
      {"attachment; filename=\"report.pdf\"", "report.pdf"},
      {"attachment; filename=plain.txt", "plain.txt"},
      {"attachment; filename*=UTF-8''%E6%8A%A5%E5%91%8A.pdf", "报告.pdf"},
      // The extended form wins wherever it stands.
      {"attachment; filename=\"a.txt\"; filename*=utf-8''b.txt", "b.txt"},
      {"attachment; filename=\"semi;colon.txt\"", "semi;colon.txt"},
      {"attachment; filename=\"esc\\\"aped.txt\"", "esc\"aped.txt"},
      // Only UTF-8 is taken from the extended form.
      {"attachment; filename*=ISO-8859-1''x.txt", nullptr},
      {"inline", nullptr},
      {"", nullptr},
      {"attachment; filename=\"\"", nullptr},
  };
  for (const Case& c : cases) {
    // Adds the header to a failure message, since the cases share the same assertions.
    SCOPED_TRACE(c.header);
    std::optional<std::string> name = FileNameFromContentDisposition(c.header);
    if (c.expected) {
      // Fatal on purpose: reading an empty optional on the next line would be undefined.
      ASSERT_TRUE(name);
      EXPECT_EQ(c.expected, *name);
    } else {
      EXPECT_FALSE(name);
    }
  }
}

TEST(DownloadTargetNameTest, NamesNeverLeaveTheFolder) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // In the first case the slashes become "_" and only then are the leading dots trimmed, giving
  // "_.._etc_passwd". The NUL case passes its length of 8 because a plain literal would end at the
  // NUL.
  const Case cases[] = {
      {"../../etc/passwd", "_.._etc_passwd"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"/", "download"},
      {"a\\b", "a_b"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"  .hidden. ", "hidden"},
      {"evil\xE2\x80\xAEtxt.exe", "evil_txt.exe"},
      {"bad\xFFutf8", "bad_utf8"},
      {"tab\there", "tab_here"},
      {"名字.txt", "名字.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string clean = SanitizeFileName(c.name);
    EXPECT_EQ(c.expected, clean);
    // Checked apart from the exact name, so the rule still holds if an expected value is edited.
    EXPECT_EQ(std::string::npos, clean.find('/'));
    EXPECT_NE("..", clean);
  }
}

TEST(DownloadTargetNameTest, LongNamesAreCutKeepingTheExtension) {
  const std::string name = std::string(10000, 'x') + ".tar";
  const std::string clean = SanitizeFileName(name);
  EXPECT_LE(clean.size(), kMaxTargetNameBytes);
  // The extension takes 4 of the 200 bytes, which leaves 196 for the stem.
  EXPECT_TRUE(base::EndsWith(clean, "x.tar"));
  // Never cut inside a character.
  std::string wide;
  for (int i = 0; i < 5000; ++i) {
    wide += "字";
  }
  const std::string cut = SanitizeFileName(wide);
  EXPECT_LE(cut.size(), kMaxTargetNameBytes);
  EXPECT_TRUE(base::IsStringUTF8(cut));
  // Each character takes three bytes, so a whole number of them gives a multiple of 3; here 198
  // bytes remain.
  EXPECT_EQ(0u, cut.size() % 3);
}

TEST(DownloadTargetNameTest, NameFromTheAddressWhenTheServerGivesNone) {
  EXPECT_EQ("file.zip",
            GenerateTargetName("", GURL("https://a.test/d/file.zip?x=1")));
  // The encoded slashes are decoded only after the last segment is taken, then replaced.
  EXPECT_EQ("a_.._b",
            GenerateTargetName("", GURL("https://a.test/a%2F..%2Fb")));
  EXPECT_EQ("download", GenerateTargetName("", GURL("https://a.test/")));
  EXPECT_EQ("download", GenerateTargetName("", GURL()));
  EXPECT_EQ("given.txt", GenerateTargetName("attachment; filename=given.txt",
                                            GURL("https://a.test/other.bin")));
}

TEST(DownloadTargetNameTest, ReservedNamesAreNumberedAndNeverReuseAFile) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("a.txt"), "there"));
  // Only the partial file of "a (1).txt" exists, which must be enough to block that number.
  ASSERT_TRUE(base::WriteFile(PartialPathFor(dir.GetPath().Append("a (1).txt")),
                              "partial"));
  // "a.txt" is on disk and number 1 has a partial file, so 2 is the first free one.
  const base::FilePath first = ReserveTargetPath(dir.GetPath(), "a.txt");
  EXPECT_EQ(dir.GetPath().Append("a (2).txt"), first);
  // Held by a running download: the next one gets another number.
  EXPECT_EQ(dir.GetPath().Append("a (3).txt"),
            ReserveTargetPath(dir.GetPath(), "a.txt"));
  // No file was created under this name, so releasing it makes number 2 free again.
  ReleaseTargetPath(first);
  EXPECT_EQ(first, ReserveTargetPath(dir.GetPath(), "a.txt"));
  // A hostile name is cleaned before it is reserved.
  EXPECT_EQ(dir.GetPath().Append("_x"),
            ReserveTargetPath(dir.GetPath(), "../x"));
  std::string unused;
  EXPECT_TRUE(base::ReadFileToString(dir.GetPath().Append("a.txt"), &unused));
  // Reserving must leave the existing file's content as it was.
  EXPECT_EQ("there", unused);
}

}  // namespace
}  // namespace download

/*
 * Checks how typed text turns into URLs, first through a table of inputs for FixupURL, then with a
 * real file in a temporary folder for FixupRelativeFile. The table covers hosts, ports, known
 * schemes, paths and text that is no address, and compares the canonical spec, so the expected
 * strings carry the lowercase host and the added slash.
 */
#include "components/url_formatter/url_fixer.h"

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_environment_variable_override.h"
#include "gtest/gtest.h"

namespace url_formatter {
namespace {

TEST(UrlFixerTest, FixesTypedAddresses) {
  // Fixes the home folder for the "~/notes.html" row, whose result would otherwise depend on the
  // machine.
  base::ScopedEnvironmentVariableOverride home("HOME", "/home/me");
  // In the row with the non-ASCII host the literal is split after \xBC, because a hex escape takes
  // in every hex digit that follows and would swallow the "c" of "cher".
  const struct {
    const char* text;
    const char* url;  // empty: no address
  } cases[] = {
      {"example.com", "http://example.com/"},
      {"Example.COM/a b?q=1#top", "http://example.com/a%20b?q=1#top"},
      {"  example.com  ", "http://example.com/"},
      {"localhost:8080", "http://localhost:8080/"},
      {"localhost:8080/path", "http://localhost:8080/path"},
      {"127.0.0.1:3000", "http://127.0.0.1:3000/"},
      {"[::1]:8080", "http://[::1]:8080/"},
      {"localhost", "http://localhost/"},
      // No top-level domain is guessed for a bare word.
      {"intranet", "http://intranet/"},
      {"\t\n intranet/wiki \n", "http://intranet/wiki"},
      {"b\xC3\xBC"
       "cher.example",
       "http://xn--bcher-kva.example/"},
      {"ftp://files.example/a", "ftp://files.example/a"},
      {"mailto:me@example.com", "mailto:me@example.com"},
      {"https://example.com/x", "https://example.com/x"},
      {"HTTP://example.com", "http://example.com/"},
      {"about:blank", "about:blank"},
      {"chrome://newtab/", "chrome://newtab/"},
      {"/tmp/page.html", "file:///tmp/page.html"},
      {"/tmp/a b#c?.html", "file:///tmp/a%20b%23c%3F.html"},
      {"~/notes.html", "file:///home/me/notes.html"},
      {"", ""},
      {"   ", ""},
      {"not an address", ""},
      {"example.com:port", ""},
      {":8080", ""},
      {"?q=1", ""},
      {"http://", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const GURL url = FixupURL(c.text);
    if (std::string(c.url).empty()) {
      EXPECT_FALSE(url.is_valid()) << url.possibly_invalid_spec();
    } else {
      // An assertion rather than an expectation: spec() is meant for valid URLs only. A failure
      // here ends the test, so later rows do not run.
      ASSERT_TRUE(url.is_valid()) << url.possibly_invalid_spec();
      EXPECT_EQ(url.spec(), c.url);
    }
  }
}

TEST(UrlFixerTest, RelativePathsOfExistingFilesAreFileUrls) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The file has to exist, since only an existing path is preferred to a host.
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("page.html"), "<p>"));
  // The temporary folder may be reached through a symbolic link, which MakeAbsoluteFilePath
  // resolves. The expected URL is therefore built from the resolved folder, as FixupRelativeFile
  // does it.
  const base::FilePath real = base::MakeAbsoluteFilePath(dir.GetPath());
  EXPECT_EQ(FixupRelativeFile(dir.GetPath(), "page.html"),
            FilePathToFileURL(real.Append("page.html")));
  // A name no file holds is a host.
  EXPECT_EQ(FixupRelativeFile(dir.GetPath(), "example.com").spec(),
            "http://example.com/");
  EXPECT_EQ(FixupRelativeFile(dir.GetPath(), "https://example.com/").spec(),
            "https://example.com/");
}

}  // namespace
}  // namespace url_formatter

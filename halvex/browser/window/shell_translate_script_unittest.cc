// The compiled-in page translation script, run in headless Chromium on
// loopback pages (halvex/browser/window/test/page_translate_script_test.mjs).
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/node_script.h"
#include "gtest/gtest.h"
#include "halvex/resources/translate/page_translate_script.h"

namespace halvex {
namespace {

TEST(ShellTranslateScriptTest, TranslatesPagesInChromium) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The Node script gets the page script as a path, so the compiled-in constant is written out
  // first and the embedded text itself is what gets tested. The scoped directory is deleted when
  // the test ends.
  const base::FilePath script = dir.GetPath().Append("page_translate.js");
  ASSERT_TRUE(base::WriteFile(script, kShellTranslatePageScript));
  const base::test::NodeScriptResult run = base::test::RunNodeScript(
      base::test::SourceDir().Append(
          "halvex/browser/window/test/page_translate_script_test.mjs"),
      {script.value()});
  // Both streams go into the failure message, since the checks themselves run in the other
  // process.
  EXPECT_TRUE(run.ok()) << run.output << run.errors;
}

}  // namespace
}  // namespace halvex

/*
 * Runs small scripts, mostly written to a temporary folder by the tests themselves, through real
 * Node processes. The NodeScriptTest cases check what RunNodeScript() reports for success, failure
 * and a hang, and that jsdom and headless Chromium work from the npm install. The session test
 * holds a conversation with a script that stays alive. Node and the npm packages must be present,
 * as their absence makes the tests fail.
 */
#include "base/test/node_script.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

class NodeScriptTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // The file name is fixed, so a second call in the same test overwrites the first script; that
  // works because each run has ended by then. The .mjs ending makes Node load it as a module,
  // which the `import` lines need.
  FilePath Script(const std::string& text) {
    const FilePath path = dir_.GetPath().Append("script.mjs");
    EXPECT_TRUE(WriteFile(path, text));
    return path;
  }

  ScopedTempDir dir_;
};

TEST_F(NodeScriptTest, ReturnsExitCodeAndBothStreams) {
  struct Case {
    const char* script;
    int exit_code;
    const char* output;
    const char* errors;
  } cases[] = {
      {"console.log('out:' + process.argv.slice(2).join('|'));", 0,
       "out:a b|'c'\n", ""},
      {"console.error('bad'); process.exit(3);", 3, "", "bad\n"},
      {"throw new Error('thrown');", 1, "", "thrown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const NodeScriptResult result =
        RunNodeScript(Script(c.script), {"a b", "'c'"});
    EXPECT_EQ(c.exit_code, result.exit_code);
    EXPECT_EQ(c.output, result.output);
    // Only a part of the text is looked for, since Node prints a stack trace around a thrown
    // message; an empty expectation matches any text.
    EXPECT_NE(std::string::npos, result.errors.find(c.errors)) << result.errors;
  }
}

TEST_F(NodeScriptTest, ScriptsSeeTheNpmInstall) {
  const NodeScriptResult result = RunNodeScript(Script(
      "import {requirePackage} from '" +
      BrowserTestScriptDir().Append("packages.mjs").value() +
      "';\n"
      "const {JSDOM} = requirePackage('jsdom');\n"
      "const dom = new JSDOM('<p>x</p>');\n"
      "console.log(process.env.HALVEX_NPM_DIR + ' ' +\n"
      "            dom.window.document.querySelector('p').textContent);"));
  EXPECT_TRUE(result.ok()) << result.errors;
  // The path shows that the variable reached the script, and the x that jsdom was loaded and
  // parsed the page.
  EXPECT_EQ(NpmDir().value() + " x\n", result.output);
}

TEST_F(NodeScriptTest, MissingPackageFailsSayingWhatToRun) {
  const NodeScriptResult result = RunNodeScript(
      Script("import {requirePackage} from '" +
             BrowserTestScriptDir().Append("packages.mjs").value() +
             "';\nrequirePackage('no-such-package');"));
  EXPECT_EQ(1, result.exit_code);
  EXPECT_NE(std::string::npos, result.errors.find("tools/npm_ci"))
      << result.errors;
}

TEST_F(NodeScriptTest, AScriptThatHangsIsStopped) {
  const NodeScriptResult result =
      RunNodeScript(Script("setInterval(() => {}, 1000);"), {}, Seconds(1));
  EXPECT_EQ(-1, result.exit_code);
  EXPECT_NE(std::string::npos, result.errors.find("did not finish"))
      << result.errors;
}

// Headless Chromium through puppeteer-core, on a loopback page.
TEST_F(NodeScriptTest, StartsHeadlessChromium) {
  const NodeScriptResult result =
      RunNodeScript(BrowserTestScriptDir().Append("chromium_smoke.mjs"));
  // Fatal, because the checks below parse the output, which a failed run may not have written.
  ASSERT_TRUE(result.ok()) << result.errors;
  const std::optional<Value> json = JSONReader::Read(result.output);
  ASSERT_TRUE(json && json->is_dict()) << result.output;
  EXPECT_EQ("42", *json->GetDict().FindString("title"));
  EXPECT_EQ("loopback", *json->GetDict().FindString("text"));
  bool headless = false;
  for (const Value& arg : *json->GetDict().FindList("args")) {
    headless |= arg.GetString() == "--headless=new";
  }
  EXPECT_TRUE(headless);
}

}  // namespace
}  // namespace base::test

namespace base::test {
namespace {

TEST(NodeScriptSessionTest, AnswersLineByLine) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath script = dir.GetPath().Append("echo.mjs");
  ASSERT_TRUE(WriteFile(script,
                        "import {createInterface} from 'node:readline';\n"
                        "console.log('ready ' + process.argv[2]);\n"
                        "for await (const line of createInterface("
                        "{input: process.stdin})) {\n"
                        "  if (line === 'quit') process.exit(0);\n"
                        "  console.log(line.toUpperCase());\n"
                        "}\n"));
  NodeScriptSession session(script, {"arg"});
  ASSERT_TRUE(session.started()) << session.errors();
  // The greeting shows that the argument arrived, and reading it first leaves the answers below to
  // pair up with the lines sent.
  EXPECT_EQ("ready arg", session.ReadLine().value_or("(none)"));
  // A line longer than one read of the pipe comes back whole.
  const struct {
    std::string in;
    std::string out;
  } kLines[] = {{"one", "ONE"},
                {std::string(200000, 'x'), std::string(200000, 'X')}};
  for (const auto& line : kLines) {
    ASSERT_TRUE(session.WriteLine(line.in));
    // The long answer is 200001 bytes with its newline, and ReadLine() takes at most 65536 at a
    // time, so it has to join at least four reads.
    EXPECT_EQ(line.out, session.ReadLine().value_or("(none)"));
  }
  ASSERT_TRUE(session.WriteLine("quit"));
  // The exit closes the script's end of the pipe, so ReadLine() meets the end of the output and
  // need not use up the 30 s.
  EXPECT_FALSE(session.ReadLine(Seconds(30))) << "the script ended";
}

}  // namespace
}  // namespace base::test

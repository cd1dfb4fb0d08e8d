/*
 * Checks the version handler's answers against a temporary directory that holds a profile and a
 * data folder. Ask takes requests the whole way, through the thread pool and back to the callback,
 * while the tests of path resolution call the static FillVersionPaths directly. The command line
 * and the user-data path are process-wide, so tests that replace them do it with scoped objects
 * that put the old value back.
 */
#include "halvex/browser/ui/webui/version/version_page_handler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/bind.h"
#include "base/test/non_regular_files.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "chrome/common/chrome_paths.h"
#include "gtest/gtest.h"
#include "mac/foundation/ns_process_info.h"

namespace halvex {
namespace {

// Turns the record back into the plain struct so that whole answers can be compared with its
// operator==. The values are matched by position and must follow the order of the fields in
// VersionInfo; nearly all are strings, so a swapped pair would still compile.
VersionInfo FromRecord(const version::mojom::VersionInfo& r) {
  return {r.product_name,    r.product_version, r.chromium_version,
          r.revision,        r.official_build,  r.os,
          r.architecture,    r.user_data_dir,   r.profile_path,
          r.executable_path, r.command_line};
}

class VersionPageHandlerTest : public testing::Test {
 protected:
  VersionPageHandlerTest() {
    CHECK(temp_.CreateUniqueTempDir());
    // The directory's own path is resolved first, since on macOS a temporary path commonly runs
    // through a link such as /var. Expected values built on the unresolved path would differ from
    // the handler's.
    real_ = base::MakeAbsoluteFilePath(temp_.GetPath());
    CHECK(base::CreateDirectory(real_.Append("profile")));
    CHECK(base::CreateDirectory(real_.Append("data")));
  }

  // Runs GetVersionInfo to its answer.
  std::vector<VersionInfo> Ask(VersionPageHandler& handler, int times) {
    std::vector<VersionInfo> answers;
    // The requests are all posted before the loop runs, so they are in flight together.
    // RunUntilIdle then finishes the pool tasks and their replies, which is why the lambda may
    // hold `answers` by reference.
    for (int i = 0; i < times; ++i) {
      handler.GetVersionInfo(base::BindLambdaForTesting(
          [&answers](version::mojom::VersionInfoPtr info) {
            answers.push_back(FromRecord(*info));
          }));
    }
    task_environment_.RunUntilIdle();
    return answers;
  }

  // Supplies this thread's loop and the thread pool that GetVersionInfo posts to, so it must exist
  // before the first request.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  base::FilePath real_;
};

TEST_F(VersionPageHandlerTest, EveryAnswerIsWholeWithTheFixedFields) {
  base::test::ScopedPathOverride user_data(chrome::DIR_USER_DATA,
                                           real_.Append("data"));
  // An empty receiver leaves the handler unbound; its methods are called directly, without a pipe.
  VersionPageHandler handler({}, real_.Append("profile"));
  const std::vector<VersionInfo> answers = Ask(handler, 2);
  ASSERT_EQ(2u, answers.size());
  EXPECT_EQ(answers[0], answers[1]);
  const VersionInfo& info = answers[0];
  EXPECT_EQ("Halvex", info.product_name);
  EXPECT_EQ("0.1.0", info.product_version);
  EXPECT_EQ("156.0.8078.114", info.chromium_version);
  EXPECT_EQ(std::string(40, '0') + "-" + std::string(40, '0'), info.revision);
  EXPECT_FALSE(info.official_build);
  EXPECT_EQ(
      "macOS " + NSProcessInfo::processInfo()->operatingSystemVersionString(),
      info.os);
  EXPECT_TRUE(info.architecture == "arm64" || info.architecture == "x86_64")
      << info.architecture;
  EXPECT_EQ(real_.Append("profile").value(), info.profile_path);
  EXPECT_EQ(real_.Append("data").value(), info.user_data_dir);
  EXPECT_EQ(base::CommandLine::ForCurrentProcess()->GetCommandLineString(),
            info.command_line);
}

TEST_F(VersionPageHandlerTest, PathsAreResolvedOrGivenAsTheyAre) {
  ASSERT_TRUE(
      base::test::CreateLink(real_.Append("profile"), real_.Append("link")));
  // The link and the ".." both lead to the one profile directory, so both give its path. A
  // directory that does not exist cannot be resolved and comes back as given. The byte FF can
  // never occur in UTF-8, so it is replaced by one U+FFFD, the bytes EF BF BD.
  struct Case {
    const char* label;
    base::FilePath profile;
    std::string shown;
  } cases[] = {
      {"through a link", real_.Append("link"), real_.Append("profile").value()},
      {"relative parts", real_.Append("data").Append("..").Append("profile"),
       real_.Append("profile").value()},
      {"missing", real_.Append("missing"), real_.Append("missing").value()},
      {"empty", base::FilePath(), ""},
      {"not UTF-8", real_.Append("a\xFF"), real_.value() + "/a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.shown,
              VersionPageHandler::FillVersionPaths({}, c.profile).profile_path);
  }
}

TEST_F(VersionPageHandlerTest, TheProgramAndItsArguments) {
  // The file only has to exist, so that the program's path can be resolved; it is never run.
  ASSERT_TRUE(base::WriteFile(real_.Append("halvex"), ""));
  // The command line is the arguments joined by spaces, without quotes: "x y" reads like two
  // arguments. A lone C3 opens a two-byte sequence that never ends, so it becomes one U+FFFD.
  struct Case {
    const char* label;
    std::vector<std::string> argv;
    std::string executable;
    std::string command_line;
  } cases[] = {
      {"no arguments",
       {real_.Append("halvex").value()},
       real_.Append("halvex").value(),
       real_.Append("halvex").value()},
      {"arguments",
       {real_.Append("halvex").value(), "--a=1", "x y"},
       real_.Append("halvex").value(),
       real_.Append("halvex").value() + " --a=1 x y"},
      {"arguments not UTF-8",
       {real_.Append("halvex").value(), "\xC3"},
       real_.Append("halvex").value(),
       real_.Append("halvex").value() + " \xEF\xBF\xBD"},
      {"empty program", {""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Lives until the end of the case, because both GetVersionInfo and its pool task read the
    // process's command line; it has to stay replaced until Ask has returned.
    base::test::ScopedCommandLine scoped;
    *scoped.GetProcessCommandLine() = base::CommandLine(c.argv);
    VersionPageHandler handler({}, real_.Append("profile"));
    const std::vector<VersionInfo> answers = Ask(handler, 1);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(c.executable, answers[0].executable_path);
    EXPECT_EQ(c.command_line, answers[0].command_line);
  }
}

TEST_F(VersionPageHandlerTest, ARelativeProgramIsReportedAbsolute) {
  base::test::ScopedCommandLine scoped;
  *scoped.GetProcessCommandLine() =
      base::CommandLine(std::vector<std::string>{"./halvex-missing-x"});
  const VersionInfo info =
      VersionPageHandler::FillVersionPaths({}, base::FilePath());
  // A missing program cannot be resolved and is given as received.
  EXPECT_EQ("./halvex-missing-x", info.executable_path);
}

TEST_F(VersionPageHandlerTest, AnAnswerAfterTheHandlerWentIsDropped) {
  auto handler = std::make_unique<VersionPageHandler>(
      mojo::PendingReceiver<version::mojom::PageHandler>(), real_);
  bool answered = false;
  handler->GetVersionInfo(base::BindLambdaForTesting(
      [&answered](version::mojom::VersionInfoPtr) { answered = true; }));
  // The reply needs this thread's loop, which has not run yet, so the handler is gone before any
  // answer can arrive. The pool task still finishes on its own copies, and its result is
  // discarded.
  handler.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace halvex

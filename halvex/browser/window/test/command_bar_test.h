// The fixture of the command bar tests: a mock-time task environment, a
// profile folder with a loaded library of two spaces, and a command bar
// model whose context and sinks the test holds.
#ifndef HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_H_
#define HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_H_

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/test/command_bar_test_environment.h"

namespace halvex {

class CommandBarTest : public testing::Test {
 protected:
  CommandBarTest();
  ~CommandBarTest() override;

  void SetUp() override;
  void TearDown() override;

  ShellCommandBarModel& model() { return env_->model(); }
  // Types the text and runs the tasks it started.
  void Type(const std::u16string& text,
            int mode = kCommandBarModeSearch,
            bool composing = false);

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<CommandBarTestEnvironment> env_;
  // "Work", the space the window shows, and "Home".
  std::string space_;
  std::string other_space_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_H_

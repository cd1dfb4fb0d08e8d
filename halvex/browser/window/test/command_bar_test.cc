/*
 * Builds a fresh command bar environment in a temporary folder for each test and runs the pending
 * tasks after each step that may post some.
 */
#include "halvex/browser/window/test/command_bar_test.h"

#include "halvex/browser/library/library_model.h"

namespace halvex {

CommandBarTest::CommandBarTest() = default;
CommandBarTest::~CommandBarTest() = default;

void CommandBarTest::SetUp() {
  ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  env_ = std::make_unique<CommandBarTestEnvironment>(temp_dir_.GetPath());
  task_environment_.RunUntilIdle();
  // The library loads in a task, so spaces are created only after the run above.
  ASSERT_TRUE(env_->library().loaded());
  space_ = env_->library().CreateSpace(u"Work", "Default", "", "blue");
  other_space_ = env_->library().CreateSpace(u"Home", "Default", "", "red");
  env_->context.space_id = space_;
}

void CommandBarTest::TearDown() {
  // Destroyed while the task environment and folder still exist.
  env_.reset();
  task_environment_.RunUntilIdle();
}

void CommandBarTest::Type(const std::u16string& text,
                          int mode,
                          bool composing) {
  model().UpdateQuery(text, mode, composing);
  task_environment_.RunUntilIdle();
}

}  // namespace halvex

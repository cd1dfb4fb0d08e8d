/*
 * Checks when a default-browser answer arrives: in a later task, after a set delay, or not at all.
 * Each test sets the process-wide answer or delay, starts a check and moves the mock clock to see
 * whether the stored answer has appeared.
 */
#include "chrome/browser/shell_integration.h"

#include <optional>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace shell_integration {
namespace {

class DefaultBrowserWorkerTest : public testing::Test {
 protected:
  // The settings are globals that outlive the fixture, so they go back to their defaults here;
  // otherwise the Max delay of one test would silence the next.
  ~DefaultBrowserWorkerTest() override {
    SetDefaultBrowserStateForTesting(NOT_DEFAULT);
    SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta());
  }

  // Starts a check whose worker nobody else holds.
  void Check() {
    // This reference goes when Check returns, so the posted task alone keeps the worker alive
    // until it answers.
    auto worker = base::MakeRefCounted<DefaultBrowserWorker>();
    worker->StartCheckIsDefault(
        base::BindOnce([](std::optional<DefaultWebClientState>* out,
                          DefaultWebClientState state) { *out = state; },
                       &answer_));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Empty means no answer yet, which keeps silence apart from NOT_DEFAULT.
  std::optional<DefaultWebClientState> answer_;
};

TEST_F(DefaultBrowserWorkerTest, AnswersInALaterTask) {
  SetDefaultBrowserStateForTesting(IS_DEFAULT);
  Check();
  EXPECT_FALSE(answer_.has_value());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(IS_DEFAULT, answer_);
}

TEST_F(DefaultBrowserWorkerTest, LateAndSilentAnswers) {
  SetDefaultBrowserAnswerDelayForTesting(base::Seconds(2));
  Check();
  // One millisecond short of the 2000 the delay asks for; the next step reaches it exactly.
  task_environment_.FastForwardBy(base::Milliseconds(1999));
  EXPECT_FALSE(answer_.has_value());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(NOT_DEFAULT, answer_);

  // The first answer has to be cleared, or the last expectation would find it still there.
  answer_.reset();
  SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta::Max());
  Check();
  task_environment_.FastForwardBy(base::Days(1));
  EXPECT_FALSE(answer_.has_value());
}

}  // namespace
}  // namespace shell_integration

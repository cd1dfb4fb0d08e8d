/*
 * Checks that a restart request runs the application's termination handler and leaves the pending
 * mark set, while a plain terminate leaves no mark and no count. The restart state and NSApp are
 * both process-wide, so the fixture resets them as each test ends.
 */
#include "chrome/browser/lifetime/application_lifetime.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"

namespace {

class ApplicationLifetimeTest : public testing::Test {
 protected:
  ~ApplicationLifetimeTest() override {
    chrome::ResetRestartForTesting();
    NSApp->ResetForTesting();
  }
};

TEST_F(ApplicationLifetimeTest, RestartQuitsThroughTerminateAndStaysPending) {
  int quits = 0;
  // The handler keeps a pointer to the local count, so it must not run once this test body has
  // returned.
  NSApp->SetTerminationHandler(
      base::BindRepeating([](int* count) { ++*count; }, &quits));
  EXPECT_FALSE(chrome::IsRestartPending());

  chrome::AttemptRestart();
  EXPECT_EQ(1, quits);
  EXPECT_EQ(1, NSApp->terminate_count());
  EXPECT_TRUE(chrome::IsRestartPending());

  // A second request while quitting is counted and quits again; the
  // restart still happens once, after shut-down.
  chrome::AttemptRestart();
  EXPECT_EQ(2, chrome::GetRestartAttemptsForTesting());
  EXPECT_EQ(2, quits);

  chrome::ResetRestartForTesting();
  EXPECT_FALSE(chrome::IsRestartPending());
  EXPECT_EQ(0, chrome::GetRestartAttemptsForTesting());
}

TEST_F(ApplicationLifetimeTest, PlainTerminateIsNoRestart) {
  NSApp->terminate(nullptr);
  EXPECT_FALSE(chrome::IsRestartPending());
  EXPECT_EQ(0, chrome::GetRestartAttemptsForTesting());
}

}  // namespace

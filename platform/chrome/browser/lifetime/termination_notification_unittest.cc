/*
 * Checks the notification's order of events: the quitting state is set first, then the live
 * callbacks run once, in the order they were added. Each callback appends to a string, which shows
 * both order and count. The sent flag and the quitting state outlive a test, so the fixture clears
 * them.
 */
#include "chrome/browser/lifetime/termination_notification.h"

#include <string>

#include "base/functional/bind.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "gtest/gtest.h"

namespace {

class TerminationNotificationTest : public testing::Test {
 protected:
  ~TerminationNotificationTest() override {
    browser_shutdown::ResetAppTerminatingForTesting();
  }
};

TEST_F(TerminationNotificationTest, QuittingIsSetBeforeTheCallbacksRunOnce) {
  std::string seen;
  base::CallbackListSubscription subscription =
      browser_shutdown::AddAppTerminatingCallback(base::BindOnce(
          [](std::string* s) {
            *s += browser_shutdown::IsTryingToQuit() ? "quitting;" : "early;";
          },
          &seen));
  EXPECT_FALSE(browser_shutdown::IsTryingToQuit());
  browser_shutdown::NotifyAppTerminating();
  browser_shutdown::NotifyAppTerminating();
  // One entry proves two things: a second run would have appended again, and a late state change
  // would have left "early;".
  EXPECT_EQ("quitting;", seen);
  EXPECT_TRUE(browser_shutdown::IsTryingToQuit());
}

TEST_F(TerminationNotificationTest, CallbacksRunInOrderAndDroppedOnesDoNot) {
  std::string seen;
  auto note = [](std::string* s, const char* n) { *s += n; };
  base::CallbackListSubscription a =
      browser_shutdown::AddAppTerminatingCallback(
          base::BindOnce(note, &seen, "a"));
  base::CallbackListSubscription b =
      browser_shutdown::AddAppTerminatingCallback(
          base::BindOnce(note, &seen, "b"));
  base::CallbackListSubscription c =
      browser_shutdown::AddAppTerminatingCallback(
          base::BindOnce(note, &seen, "c"));
  // Assigning an empty subscription destroys the old one, which unregisters its callback; a and c
  // stay held.
  b = base::CallbackListSubscription();
  browser_shutdown::NotifyAppTerminating();
  EXPECT_EQ("ac", seen);
}

}  // namespace
